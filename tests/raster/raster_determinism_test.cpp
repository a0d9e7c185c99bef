// The same pixels whatever the number of worker threads and wherever the batches are cut.
#include <random>

#include "raster/raster_fixture.h"

namespace raster_test {
namespace {

using raster::BlendFactor;

// A frame of mixed draws: plain, scaled, rotated and tiled quads, every blend mode and filter,
// overlapping each other and the target's edges.
Image RenderScene(unsigned workers, uint32_t batchTriangles = raster::Rasterizer::kBatchTriangles) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> pos(-40.0f, 360.0f), size(1.0f, 90.0f), uv(-0.3f, 1.3f);
  Image tex(50, 30);
  for (uint32_t& p : tex.pixels) p = rng() | (rng() % 3 == 0 ? 0xFF000000u : 0u);
  raster::Surface ts = tex.surface();
  Image target(320, 240, 0xFF204060u);
  raster::Surface s = target.surface();
  raster::Rasterizer r(workers, batchTriangles);
  const BlendFactor factors[][2] = {{BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
                                    {BlendFactor::SrcAlpha, BlendFactor::One},
                                    {BlendFactor::InvSrcColor, BlendFactor::InvSrcAlpha}};
  for (int i = 0; i < 2500; ++i) {  // more triangles than one batch holds
    const BlendFactor* f = factors[rng() % 3];
    auto filter = rng() % 4 == 0 ? raster::Filter::Point : raster::Filter::Linear;
    auto state = State(rng() % 5 == 0 ? nullptr : &ts, rng() % 6 != 0, f[0], f[1], filter);
    float x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
    std::array<uint32_t, 4> colors = {~0u, ~0u, ~0u, ~0u};
    if (rng() % 2) {
      for (uint32_t& c : colors) c = rng();
    }
    Quad q = MakeQuad(x, y, x + w, y + h, uv(rng), uv(rng), uv(rng), uv(rng), colors);
    if (rng() % 3 == 0) {  // rotate about the first corner
      float c = 0.8f, sn = 0.6f;
      for (raster::Vertex& v : q) {
        float dx = v.x - x, dy = v.y - y;
        v.x = x + dx * c - dy * sn;
        v.y = y + dx * sn + dy * c;
      }
    }
    r.Draw(s, state, raster::Topology::TriangleStrip, q.data(), 2);
  }
  r.Flush();
  return target;
}

TEST(RasterDeterminism, SameFrameWithOneAndEightWorkers) {
  Image one = RenderScene(1), eight = RenderScene(8), three = RenderScene(3);
  EXPECT_TRUE(one.pixels == eight.pixels);
  EXPECT_TRUE(one.pixels == three.pixels);
}

// Batches handed to the workers every few quads while the frame is still being queued draw
// the same frame as one batch holding all of it.
TEST(RasterDeterminism, SameFrameWithBatchesHandedOverMidFrameAndInOneBatch) {
  const Image oneBatch = RenderScene(8, UINT32_MAX);
  for (uint32_t triangles : {2u, 6u, 64u, 1000u}) {
    EXPECT_TRUE(RenderScene(8, triangles).pixels == oneBatch.pixels) << triangles;
  }
}

}  // namespace
}  // namespace raster_test
