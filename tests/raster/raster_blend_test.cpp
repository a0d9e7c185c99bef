// Blend factors and the interpolation of corner colours.
#include <cmath>

#include "raster/raster_fixture.h"

namespace raster_test {
namespace {

using raster::BlendFactor;

struct BlendCase {
  uint32_t src, dst;
  BlendFactor srcFactor, destFactor;
  uint32_t expected;
};

// Draws a diffuse-only quad of colour `src` over a target of colour `dst`.
uint32_t BlendOnce(raster::Rasterizer& r, uint32_t src, uint32_t dst, BlendFactor sf,
                   BlendFactor df) {
  Image target(4, 4, dst);
  raster::Surface s = target.surface();
  Quad q = MakeQuad(0, 0, 4, 4, 0, 0, 1, 1, {src, src, src, src});
  r.Draw(s, State(nullptr, true, sf, df), raster::Topology::TriangleStrip, q.data(), 2);
  r.Flush();
  return target.at(2, 1);
}

TEST_P(RasterTest, BlendModesOfTheDrawModule) {
  const BlendCase cases[] = {
      // Default: src x alpha + dst x (1 - alpha).
      {0x80FF0000u, 0xFF0000FFu, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0xFF80007Fu},
      {0x40204060u, 0xFFC0A080u, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0xFF988878u},
      {0x00FFFFFFu, 0xFF123456u, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0xFF123456u},
      {0xFF123456u, 0xFFFFFFFFu, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0xFF123456u},
      // Add: src x alpha + dst, saturated.
      {0x80FF8040u, 0xFF402010u, BlendFactor::SrcAlpha, BlendFactor::One, 0xFFC06030u},
      {0xFFFFFFFFu, 0xFF804020u, BlendFactor::SrcAlpha, BlendFactor::One, 0xFFFFFFFFu},
      // Negative: src x (1 - src) + dst x (1 - alpha).
      {0xFFFF8000u, 0xFF102030u, BlendFactor::InvSrcColor, BlendFactor::InvSrcAlpha, 0xFF004000u},
      {0x80808080u, 0xFF000000u, BlendFactor::InvSrcColor, BlendFactor::InvSrcAlpha, 0xFF404040u},
      {0x80FFFFFFu, 0xFFFFFFFFu, BlendFactor::InvSrcColor, BlendFactor::InvSrcAlpha, 0xFF7F7F7Fu},
      // The other factors; the target has no alpha, so its alpha reads as opaque.
      {0xFF808080u, 0xFF8040FFu, BlendFactor::Zero, BlendFactor::DestColor, 0xFF4010FFu},
      {0xFF808080u, 0xFF40C000u, BlendFactor::SrcColor, BlendFactor::InvDestColor, 0xFF706F40u},
      {0x00FF0000u, 0xFF00FF00u, BlendFactor::DestAlpha, BlendFactor::InvDestAlpha, 0xFFFF0000u},
      {0x20FF0000u, 0xFF00FF00u, BlendFactor::One, BlendFactor::Zero, 0xFFFF0000u},
  };
  for (const BlendCase& c : cases) {
    uint32_t got = BlendOnce(rasterizer_, c.src, c.dst, c.srcFactor, c.destFactor);
    EXPECT_TRUE(NearColor(got, c.expected)) << std::hex << c.src << " over " << c.dst;
  }
}

TEST_P(RasterTest, WithoutBlendingTheSourceReplacesTheTarget) {
  Image target(4, 4, 0xFF00FF00u);
  uint32_t c = 0x40112233u;
  DrawQuad(target, State(nullptr), MakeQuad(0, 0, 4, 4, 0, 0, 1, 1, {c, c, c, c}));
  EXPECT_EQ(target.at(3, 3), 0xFF112233u);
}

// The two triangles of a quad interpolate their own three corners: pixel values follow the
// plane of the triangle they lie in, not a bilinear mix of all four corners.
TEST_P(RasterTest, CornerColoursInterpolatePerTriangle) {
  const uint32_t corners[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu};
  Image target(64, 64);
  DrawQuad(target, State(nullptr),
           MakeQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0, 0, 1, 1,
                    {corners[0], corners[1], corners[2], corners[3]}));
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (x + y == 63) continue;  // the diagonal itself: either triangle may own it
      double fx = (x + 0.5) / 64, fy = (y + 0.5) / 64;
      uint32_t expected = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        double tl = Channel(corners[0], shift), tr = Channel(corners[1], shift);
        double bl = Channel(corners[2], shift), br = Channel(corners[3], shift);
        double v = x + y < 63 ? tl + (tr - tl) * fx + (bl - tl) * fy
                              : br + (bl - br) * (1 - fx) + (tr - br) * (1 - fy);
        expected |= static_cast<uint32_t>(std::lround(v)) << shift;
      }
      ASSERT_TRUE(NearColor(target.at(x, y), expected)) << x << "," << y;
    }
  }
}

TEST_P(RasterTest, CornerAlphaInterpolatesIntoTheBlend) {
  // White over black with alpha from 0 at the left to 255 at the right.
  Image target(64, 1, 0xFF000000u);
  uint32_t l = 0x00FFFFFFu, r = 0xFFFFFFFFu;
  DrawQuad(target, State(nullptr, true),
           MakeQuad(-0.5f, -0.5f, 63.5f, 0.5f, 0, 0, 1, 1, {l, r, l, r}));
  for (int x = 0; x < 64; ++x) {
    int a = static_cast<int>(std::lround((x + 0.5) / 64 * 255));
    ASSERT_TRUE(NearColor(target.at(x, 0), 0xFF000000u | a * 0x010101u)) << x;
  }
}

}  // namespace
}  // namespace raster_test
