/*
 * Helpers behind the raster fixture: quads built from corner coordinates, their triangle-list
 * form, draw states, and a per-channel colour comparison. It also holds the instantiation that
 * runs every RasterTest once with 1 worker and once with 8.
 */
#include "raster/raster_fixture.h"

namespace raster_test {

Quad MakeQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              std::array<uint32_t, 4> colors) {
  // Corners are in strip order, so the two primitives are 0,1,2 and 1,2,3, and they share the edge
  // from top-right to bottom-left.
  return Quad{raster::Vertex{x0, y0, 0, 1, colors[0], u0, v0},
              raster::Vertex{x1, y0, 0, 1, colors[1], u1, v0},
              raster::Vertex{x0, y1, 0, 1, colors[2], u0, v1},
              raster::Vertex{x1, y1, 0, 1, colors[3], u1, v1}};
}

// The second triangle is written 1,3,2, which has the same winding as 0,1,2 and keeps the strip's
// diagonal.
std::array<raster::Vertex, 6> AsList(const Quad& q) { return {q[0], q[1], q[2], q[1], q[3], q[2]}; }

raster::DrawState State(const raster::Surface* texture, bool blend, raster::BlendFactor src,
                        raster::BlendFactor dst, raster::Filter filter) {
  return raster::DrawState{texture, blend, src, dst, filter};
}

::testing::AssertionResult NearColor(uint32_t actual, uint32_t expected, int tolerance) {
  // Shifts 0, 8, 16 and 24 take every byte, so alpha is held to the tolerance as well.
  for (int shift = 0; shift < 32; shift += 8) {
    int d = Channel(actual, shift) - Channel(expected, shift);
    if (d > tolerance || d < -tolerance) {
      return ::testing::AssertionFailure()
             << std::hex << "0x" << actual << " is not within " << std::dec << tolerance << " of 0x"
             << std::hex << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// Each value is handed to the RasterTest constructor through GetParam as the worker count.
INSTANTIATE_TEST_SUITE_P(Workers, RasterTest, ::testing::Values(1u, 8u));

}  // namespace raster_test
