// Images and quads for the rasterizer's pixel tests, and a fixture that runs every test with one
// worker thread and with eight.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3d9/raster.h"

namespace raster_test {

// A 32-bit image of 0xAARRGGBB values, stored B, G, R, A as the rasterizer expects.
struct Image {
  Image(int32_t w, int32_t h, uint32_t fill = 0) : width(w), height(h), pixels(w * h, fill) {}
  uint32_t& at(int32_t x, int32_t y) { return pixels[y * width + x]; }
  uint32_t at(int32_t x, int32_t y) const { return pixels[y * width + x]; }
  raster::Surface surface() {
    return raster::Surface{reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 4};
  }
  int32_t width, height;
  std::vector<uint32_t> pixels;
};

// A quad as the Draw module sends it: top-left, top-right, bottom-left, bottom-right, for a
// triangle strip of two primitives.
using Quad = std::array<raster::Vertex, 4>;

// An axis-aligned quad over [x0, x1) x [y0, y1) with texture coordinates [u0, u1) x [v0, v1).
Quad MakeQuad(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1, std::array<uint32_t, 4> colors = {~0u, ~0u, ~0u, ~0u});

// The same quad as a triangle list, in the order of the Draw module's tile mode.
std::array<raster::Vertex, 6> AsList(const Quad& q);

raster::DrawState State(const raster::Surface* texture, bool blend = false,
                        raster::BlendFactor src = raster::BlendFactor::SrcAlpha,
                        raster::BlendFactor dst = raster::BlendFactor::InvSrcAlpha,
                        raster::Filter filter = raster::Filter::Linear);

// Channel `shift` (0 B, 8 G, 16 R, 24 A) of a colour.
inline int Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// Each colour channel of `actual` within `tolerance` of `expected`.
::testing::AssertionResult NearColor(uint32_t actual, uint32_t expected, int tolerance = 1);

class RasterTest : public ::testing::TestWithParam<unsigned> {
 protected:
  RasterTest() : rasterizer_(GetParam()) {}
  void DrawQuad(Image& target, const raster::DrawState& state, const Quad& q) {
    raster::Surface s = target.surface();
    rasterizer_.Draw(s, state, raster::Topology::TriangleStrip, q.data(), 2);
    rasterizer_.Flush();
  }
  raster::Rasterizer rasterizer_;
};

}  // namespace raster_test
