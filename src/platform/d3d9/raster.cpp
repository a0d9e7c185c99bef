#include "platform/d3d9/raster.h"

#include <cstddef>

#include "platform/d3d9/raster_fill.h"

namespace raster {

using detail::Shading;
using detail::Triangle;

struct Rasterizer::Impl {
  unsigned workers;
  detail::SpanFunction shade;
};

Rasterizer::Rasterizer(unsigned workerThreads)
    : impl_(new Impl{workerThreads, detail::BestSpanFunction()}) {}

Rasterizer::~Rasterizer() {
  Flush();
  delete impl_;
}

void Rasterizer::Draw(const Surface& target, const DrawState& state, Topology topology,
                      const Vertex* vertices, uint32_t primitiveCount) {
  if (!target.bits || target.width <= 0 || target.height <= 0 || !vertices) return;
  Shading shading{};
  const Surface* tex = state.texture;
  if (tex && tex->bits && tex->width > 0 && tex->height > 0) shading.texture = *tex;
  shading.filter = state.filter;
  shading.alphaBlend = state.alphaBlend;
  shading.srcBlend = state.srcBlend;
  shading.destBlend = state.destBlend;
  for (uint32_t i = 0; i < primitiveCount; ++i) {
    const Vertex* v =
        topology == Topology::TriangleList ? vertices + 3 * static_cast<size_t>(i) : vertices + i;
    Triangle tri;
    if (!detail::SetupTriangle(v[0], v[1], v[2], target.width, target.height, shading.texture.width,
                               shading.texture.height, &tri)) {
      continue;
    }
    detail::FillRows(tri, shading, target, 0, target.height, impl_->shade);
  }
}

void Rasterizer::Flush() {}

}  // namespace raster
