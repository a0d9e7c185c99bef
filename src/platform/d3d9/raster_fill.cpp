#include "platform/d3d9/raster_fill.h"

#include <algorithm>

namespace raster::detail {

void FillRows(const Triangle& tri, const Shading& shading, const Surface& target, int32_t rowBegin,
              int32_t rowEnd, SpanFunction shade) {
  Span span;
  span.constantColor = tri.constantColor;
  span.diffuse = tri.diffuse;
  bool textured = shading.texture.bits != nullptr;
  span.ds = textured ? StepFixed(tri.s) : 0;
  span.dt = textured ? StepFixed(tri.t) : 0;
  span.s = span.t = 0;
  for (int c = 0; c < 4; ++c) {
    span.color[c] = 0;
    span.dcolor[c] = tri.constantColor ? 0 : StepFixed(tri.color[c]);
  }
  int32_t yEnd = std::min(rowEnd, tri.yEnd);
  for (int32_t y = std::max(rowBegin, tri.yBegin); y < yEnd; ++y) {
    int32_t x0, x1;
    if (!RowSpan(tri, y, target.width, &x0, &x1)) continue;
    span.dst =
        target.bits + static_cast<intptr_t>(y) * target.pitch + static_cast<intptr_t>(x0) * 4;
    span.count = x1 - x0;
    if (textured) {
      span.s = EvalFixed(tri.s, tri, x0, y);
      span.t = EvalFixed(tri.t, tri, x0, y);
    }
    if (!tri.constantColor) {
      for (int c = 0; c < 4; ++c) span.color[c] = EvalFixed(tri.color[c], tri, x0, y);
    }
    shade(shading, span);
  }
}

}  // namespace raster::detail
