// Texture sampling: exact copies, bilinear weights, clamped addressing, point sampling.
#include <limits>
#include <random>

#include "raster/raster_fixture.h"

namespace raster_test {
namespace {

using raster::BlendFactor;
using raster::Filter;

// All 32 bits are random, alpha included.
Image RandomTexture(int32_t w, int32_t h, unsigned seed) {
  Image tex(w, h);
  std::mt19937 rng(seed);
  for (uint32_t& p : tex.pixels) p = rng();
  return tex;
}

// The Draw module's plain put: destination moved by half a pixel, texture coordinates in
// texels divided by the texture's size.
Quad PlainPut(const Image& tex, int toX, int toY, int fromX, int fromY, int w, int h) {
  // Texel n as a coordinate; for example, n = 16 of a 32-wide texture is 0.5.
  auto u = [&](int n) { return static_cast<float>(n) / static_cast<float>(tex.width); };
  auto v = [&](int n) { return static_cast<float>(n) / static_cast<float>(tex.height); };
  // Moving the corner to toX - 0.5 puts pixel toX's centre half a pixel inside, exactly where
  // texel fromX's centre falls.
  float x0 = static_cast<float>(toX) - 0.5f, y0 = static_cast<float>(toY) - 0.5f;
  return MakeQuad(x0, y0, x0 + static_cast<float>(w), y0 + static_cast<float>(h), u(fromX),
                  v(fromY), u(fromX + w), v(fromY + h));
}

struct CopyCase {
  int texW, texH, toX, toY, fromX, fromY, w, h;
  Filter filter;
};

TEST_P(RasterTest, UnscaledTexelAlignedQuadReproducesTheTexture) {
  // The cases cover the whole texture at the origin, an offset, a sub-rectangle, odd sizes, point
  // filtering, a row as wide as the target, and a position off the top left that must be clipped.
  const CopyCase cases[] = {
      {32, 32, 0, 0, 0, 0, 32, 32, Filter::Linear},
      {32, 32, 5, 7, 0, 0, 32, 32, Filter::Linear},
      {100, 60, 3, 2, 10, 20, 64, 33, Filter::Linear},
      {37, 5, 0, 1, 0, 0, 37, 5, Filter::Linear},
      {100, 60, 3, 2, 10, 20, 64, 33, Filter::Point},
      {640, 64, 0, 9, 0, 0, 640, 64, Filter::Linear},
      {16, 16, -6, -3, 0, 0, 16, 16, Filter::Linear},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.texW << "x" << c.texH << " at " << c.toX << "," << c.toY);
    Image tex = RandomTexture(c.texW, c.texH, c.texW * 7 + c.toX);
    raster::Surface ts = tex.surface();
    // 640 x 120 holds the largest case, which is 640 x 64 at row 9.
    Image target(640, 120, 0xFF102030u);
    // Blending is off, so each texel replaces the background.
    DrawQuad(target, State(&ts, false, BlendFactor::One, BlendFactor::Zero, c.filter),
             PlainPut(tex, c.toX, c.toY, c.fromX, c.fromY, c.w, c.h));
    for (int y = 0; y < target.height; ++y) {
      for (int x = 0; x < target.width; ++x) {
        int tx = x - c.toX + c.fromX, ty = y - c.toY + c.fromY;
        bool inside = x >= c.toX && x < c.toX + c.w && y >= c.toY && y < c.toY + c.h;
        // The texel's colour channels must come through bit for bit, while alpha is expected to be
        // 0xFF.
        uint32_t expected = inside ? tex.at(tx, ty) | 0xFF000000u : 0xFF102030u;
        ASSERT_EQ(target.at(x, y), expected) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST_P(RasterTest, OpaqueTexelsBlendedInDefaultModeAreCopiedExactly) {
  Image tex = RandomTexture(32, 32, 3);
  // Opaque texels make SrcAlpha and InvSrcAlpha take all of the source and none of the background.
  for (uint32_t& p : tex.pixels) p |= 0xFF000000u;
  raster::Surface ts = tex.surface();
  Image target(64, 64, 0xFF808080u);
  DrawQuad(target, State(&ts, true), PlainPut(tex, 10, 20, 0, 0, 32, 32));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(target.at(x + 10, y + 20), tex.at(x, y));
  }
}

TEST_P(RasterTest, BilinearFilteringAtHalfTexelOffsets) {
  // A 4 x 2 texture drawn 1:1 but half a pixel to the right and down: every pixel inside is
  // the mean of a 2 x 2 footprint, the first row and column are clamped to the edge texels.
  Image tex(4, 2);
  const uint32_t row0[] = {0xFF000000u, 0xFF646464u, 0xFFC8C8C8u, 0xFF323232u};
  const uint32_t row1[] = {0xFFFFFFFFu, 0xFF000000u, 0xFF646464u, 0xFF0000C8u};
  for (int x = 0; x < 4; ++x) tex.at(x, 0) = row0[x], tex.at(x, 1) = row1[x];
  raster::Surface ts = tex.surface();
  Image target(6, 4);
  // Pixel 1,0 samples texel coordinate 0.5, -0.5. Row 0 is clamped, giving the mean of 0x00 and
  // 0x64, which is 0x32. Pixel 0,1 gives the mean of 0x00 and 0xFF, which is 0x7F.
  DrawQuad(target, State(&ts), MakeQuad(0, 0, 4, 2));
  const uint32_t expected[2][4] = {
      {0xFF000000u, 0xFF323232u, 0xFF969696u, 0xFF7D7D7Du},
      {0xFF7F7F7Fu, 0xFF595959u, 0xFF646464u, 0xFF58588Au},
  };
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_TRUE(NearColor(target.at(x, y), expected[y][x])) << x << "," << y;
    }
  }
  // Pixels beyond the quad stay untouched.
  EXPECT_EQ(target.at(4, 0), 0u);
  EXPECT_EQ(target.at(0, 2), 0u);
}

TEST_P(RasterTest, BilinearWeightsFollowTheSubTexelPosition) {
  // A black and a white texel stretched over 8 pixels: the ramp between their centres.
  Image tex(2, 1);
  tex.at(0, 0) = 0xFF000000u;
  tex.at(1, 0) = 0xFFFFFFFFu;
  raster::Surface ts = tex.surface();
  Image target(8, 1);
  DrawQuad(target, State(&ts), MakeQuad(-0.5f, -0.5f, 7.5f, 0.5f));
  // Pixel x samples texel coordinate (x + 0.5) / 4 - 0.5.
  const int expected[8] = {0, 0, 32, 96, 159, 223, 255, 255};
  for (int x = 0; x < 8; ++x) {
    // Pixel 3 is 3.5 / 4 - 0.5 = 0.375 of the way to white, and 0.375 x 255 is about 96. Pixels 0
    // and 7 lie outside the two texel centres and clamp.
    EXPECT_TRUE(NearColor(target.at(x, 0), 0xFF000000u | expected[x] * 0x010101u)) << x;
  }
}

TEST_P(RasterTest, AddressingClampsOutsideTheTexture) {
  Image tex(2, 2);
  tex.at(0, 0) = 0xFFFF0000u, tex.at(1, 0) = 0xFF00FF00u;
  tex.at(0, 1) = 0xFF0000FFu, tex.at(1, 1) = 0xFFFFFFFFu;
  raster::Surface ts = tex.surface();
  for (Filter filter : {Filter::Linear, Filter::Point}) {
    Image target(12, 12);
    // Texture coordinates from -2 to 3 over 12 pixels: far outside on every side.
    DrawQuad(target, State(&ts, false, BlendFactor::One, BlendFactor::Zero, filter),
             MakeQuad(-0.5f, -0.5f, 11.5f, 11.5f, -2, -2, 3, 3));
    // Pixel 2 of row 1 sits at u of about -0.96 and v of about -1.38, far left of and above the
    // texture, so it clamps to the red texel, as the last check expects.
    EXPECT_EQ(target.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(target.at(11, 0), 0xFF00FF00u);
    EXPECT_EQ(target.at(0, 11), 0xFF0000FFu);
    EXPECT_EQ(target.at(11, 11), 0xFFFFFFFFu);
    EXPECT_EQ(target.at(2, 1), 0xFFFF0000u);
  }
}

TEST_P(RasterTest, BadTextureCoordinatesStillSampleInsideTheTexture) {
  Image tex(3, 3, 0xFF445566u);
  raster::Surface ts = tex.surface();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // NaN, both infinities and huge finite values are placed in u at the left corners and in v at
  // the bottom ones.
  const float bad[] = {nan, inf, -inf, 1e30f, -1e30f};
  for (Filter filter : {Filter::Linear, Filter::Point}) {
    for (float b : bad) {
      Image target(8, 8);
      DrawQuad(target, State(&ts, false, BlendFactor::One, BlendFactor::Zero, filter),
               MakeQuad(0, 0, 8, 8, b, 0, 1, b));
      // The texture is one colour, so any sample taken inside it gives exactly that value.
      for (uint32_t p : target.pixels) ASSERT_EQ(p, 0xFF445566u) << b;
    }
  }
}

TEST_P(RasterTest, PointSamplingPicksTheNearestTexel) {
  Image tex(4, 1);
  const uint32_t texels[] = {0xFF000010u, 0xFF000020u, 0xFF000030u, 0xFF000040u};
  for (int x = 0; x < 4; ++x) tex.at(x, 0) = texels[x];
  raster::Surface ts = tex.surface();
  Image target(8, 1);
  DrawQuad(target, State(&ts, false, BlendFactor::One, BlendFactor::Zero, Filter::Point),
           MakeQuad(-0.5f, -0.5f, 7.5f, 0.5f));
  // Pixel 3 sits at texel coordinate 1.75 and takes texel 1, which is x / 2.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(target.at(x, 0), texels[x / 2]) << x;
}

TEST_P(RasterTest, TextureTimesDiffuse) {
  Image tex(1, 1, 0x80FF8040u);
  raster::Surface ts = tex.surface();
  Image target(2, 2, 0xFF000000u);
  uint32_t c = 0xFF808080u;
  DrawQuad(target, State(&ts, true, BlendFactor::One, BlendFactor::Zero),
           MakeQuad(-0.5f, -0.5f, 1.5f, 1.5f, 0, 0, 1, 1, {c, c, c, c}));
  // Colour channels multiply: 0xFF, 0x80 and 0x40 times 0x80 give about 0x80, 0x40 and 0x20, and
  // alpha is expected to be 0xFF.
  EXPECT_TRUE(NearColor(target.at(1, 1), 0xFF804020u));
}

}  // namespace
}  // namespace raster_test
