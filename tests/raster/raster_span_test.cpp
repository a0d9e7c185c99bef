// The SIMD span loops produce exactly the bytes of the scalar reference.
#include <cmath>
#include <cstring>
#include <random>

#include "platform/d3d9/raster_fill.h"
#include "raster/raster_fixture.h"

namespace raster_test {
namespace {

using raster::BlendFactor;
using raster::detail::SpanFunction;

// One triangle with its shading, fed straight to the setup and fill functions rather than through
// a Rasterizer.
struct RandomDraw {
  raster::Vertex v[3];
  raster::detail::Shading shading;
};

// Triangles of every kind the kernel tells apart: texel-aligned copies (sometimes running off
// the texture), scaled and turned ones, untextured, white, constant and varying diffuse, each
// blend path and both filters.
std::vector<RandomDraw> RandomDraws(const raster::Surface& tex, unsigned seed) {
  // Seeded, so a failing seed reproduces the same 600 triangles.
  std::mt19937 rng(seed);
  // Positions reach past the 131 x 117 target on every side, and texture coordinates reach past 0
  // to 1, so both clipping and clamping are covered.
  std::uniform_real_distribution<float> pos(-20.0f, 150.0f), uv(-0.5f, 1.5f);
  const BlendFactor factors[] = {BlendFactor::Zero,      BlendFactor::One,
                                 BlendFactor::SrcColor,  BlendFactor::InvSrcColor,
                                 BlendFactor::SrcAlpha,  BlendFactor::InvSrcAlpha,
                                 BlendFactor::DestAlpha, BlendFactor::InvDestAlpha,
                                 BlendFactor::DestColor, BlendFactor::InvDestColor};
  const BlendFactor pairs[][2] = {{BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
                                  {BlendFactor::SrcAlpha, BlendFactor::One},
                                  {BlendFactor::InvSrcColor, BlendFactor::InvSrcAlpha},
                                  {BlendFactor::One, BlendFactor::Zero}};
  std::vector<RandomDraw> draws;
  for (int i = 0; i < 600; ++i) {
    RandomDraw d{};
    // One triangle in four is half of a texel-aligned quad.
    int kind = static_cast<int>(rng() % 4);
    if (kind == 0) {  // an unscaled quad half, texel-aligned
      // Whole numbers from -10 to 129, less a half; for example, -10.5 when rng() % 140 is 0.
      float x = static_cast<float>(static_cast<int>(rng() % 140) - 10) - 0.5f;
      float y = static_cast<float>(static_cast<int>(rng() % 140) - 10) - 0.5f;
      float w = static_cast<float>(rng() % 70 + 1), h = static_cast<float>(rng() % 50 + 1);
      // Starting texels run from -5 to 54 against a 53-texel-wide texture, so some copies begin
      // before its edge or run past it.
      float u0 = static_cast<float>(static_cast<int>(rng() % 60) - 5) / tex.width;
      float v0 = static_cast<float>(static_cast<int>(rng() % 40) - 5) / tex.height;
      // Texture spans equal to the pixel spans keep the copy unscaled.
      float u1 = u0 + w / tex.width, v1 = v0 + h / tex.height;
      d.v[0] = {x, y, 0, 1, 0, u0, v0};
      d.v[1] = {x + w, y, 0, 1, 0, u1, v0};
      // Either lower corner can be the third vertex, which gives either half of the quad.
      d.v[2] = rng() % 2 ? raster::Vertex{x, y + h, 0, 1, 0, u0, v1}
                         : raster::Vertex{x + w, y + h, 0, 1, 0, u1, v1};
    } else {
      for (raster::Vertex& v : d.v) v = {pos(rng), pos(rng), 0, 1, 0, uv(rng), uv(rng)};
    }
    // White one time in three, otherwise a random colour; one time in three, varying replaces it
    // with a colour per vertex.
    uint32_t c = rng() % 3 == 0 ? ~0u : static_cast<uint32_t>(rng());
    bool varying = rng() % 3 == 0;
    for (raster::Vertex& v : d.v) v.diffuse = varying ? static_cast<uint32_t>(rng()) : c;
    // Textured four times in five; otherwise shading.texture stays as the value-initialised d left
    // it.
    if (rng() % 5) d.shading.texture = tex;
    d.shading.filter = rng() % 4 ? raster::Filter::Linear : raster::Filter::Point;
    d.shading.alphaBlend = rng() % 6 != 0;
    // Two times in three a common blend pair, otherwise any two of the ten factors.
    if (rng() % 3) {
      const BlendFactor* p = pairs[rng() % 4];
      d.shading.srcBlend = p[0], d.shading.destBlend = p[1];
    } else {
      d.shading.srcBlend = factors[rng() % 10], d.shading.destBlend = factors[rng() % 10];
    }
    draws.push_back(d);
  }
  return draws;
}

Image Render(const std::vector<RandomDraw>& draws, SpanFunction shade) {
  // The background is not zero, so blend factors that read the destination meet values other than
  // zero.
  Image target(131, 117, 0x80402010u);
  raster::Surface s = target.surface();
  for (const RandomDraw& d : draws) {
    raster::detail::Triangle tri;
    const raster::Vertex* corners[3] = {&d.v[0], &d.v[1], &d.v[2]};
    // One reference pixel is derived from the triangle's corners and the target size, then handed
    // to the setup.
    auto ref = raster::detail::ReferencePixel(corners, 3, s.width, s.height);
    // A triangle that SetupTriangle refuses is skipped alike in every render, since only shade
    // differs between them.
    if (raster::detail::SetupTriangle(d.v[0], d.v[1], d.v[2], s.width, s.height,
                                      d.shading.texture.width, d.shading.texture.height, ref,
                                      &tri)) {
      const raster::detail::Triangle* one = &tri;
      raster::detail::FillRows(&one, 1, d.shading, s, 0, s.height, shade);
    }
  }
  return target;
}

TEST(RasterSpans, SimdLoopsMatchTheScalarReference) {
  const int32_t w = 53, h = 37;
  // The padded pitch leaves 12 bytes after each 212-byte row, so texel rows are located by pitch
  // rather than by width.
  for (int32_t pitch : {w * 4, w * 4 + 12}) {  // tight rows and padded ones
    std::vector<uint8_t> bytes(static_cast<size_t>(pitch) * h);
    std::mt19937 rng(7);
    for (size_t i = 0; i < bytes.size(); i += 4) {
      // Alpha is 0xFF one time in four; otherwise 0 one time in four, otherwise random. Fully
      // opaque and fully clear texels therefore come often.
      uint32_t a = rng() % 4 == 0 ? 0xFF : (rng() % 4 == 0 ? 0 : rng() & 0xFF);
      uint32_t p = (static_cast<uint32_t>(rng()) & 0xFFFFFF) | a << 24;
      std::memcpy(&bytes[i], &p, 4);
    }
    raster::Surface tex{bytes.data(), w, h, pitch};
    std::vector<SpanFunction> simd = {raster::detail::ShadeSpanSse2};
    // AVX2 is compared only where the CPU reports it.
    if (raster::detail::HasAvx2()) simd.push_back(raster::detail::ShadeSpanAvx2);
    for (unsigned seed : {1u, 2u, 3u}) {
      auto draws = RandomDraws(tex, seed);
      Image reference = Render(draws, raster::detail::ShadeSpanScalar);
      for (SpanFunction f : simd) {
        Image got = Render(draws, f);
        for (size_t i = 0; i < got.pixels.size(); ++i) {
          // Exact equality with no tolerance: each SIMD loop must give the reference's bytes. i %
          // 131 and i / 131 name the pixel.
          ASSERT_EQ(got.pixels[i], reference.pixels[i])
              << "pitch " << pitch << " seed " << seed << " pixel " << i % 131 << "," << i / 131;
        }
      }
    }
  }
}

// The scalar loop is listed too, so its banded, two-triangle results are checked as well.
std::vector<SpanFunction> EverySpanFunction() {
  std::vector<SpanFunction> functions = {raster::detail::ShadeSpanScalar,
                                         raster::detail::ShadeSpanSse2};
  if (raster::detail::HasAvx2()) functions.push_back(raster::detail::ShadeSpanAvx2);
  return functions;
}

// The two triangles of `list` drawn together, in bands of rows, through every span loop, give
// the pixels of the two drawn one by one with the scalar reference.
void ExpectTogetherAsApart(const std::array<raster::Vertex, 6>& list,
                           const raster::detail::Shading& shading, int label) {
  raster::detail::Triangle tri[2];
  const raster::Vertex* corners[6];
  for (int k = 0; k < 6; ++k) corners[k] = &list[k];
  // One reference pixel for all six corners, shared by the setups of both triangles.
  auto ref = raster::detail::ReferencePixel(corners, 6, 100, 100);
  for (int k = 0; k < 2; ++k) {
    if (!raster::detail::SetupTriangle(list[3 * k], list[3 * k + 1], list[3 * k + 2], 100, 100,
                                       shading.texture.width, shading.texture.height, ref,
                                       &tri[k])) {
      // If either triangle is refused, the quad is skipped without any assertion.
      return;
    }
  }
  const raster::detail::Triangle* both[2] = {&tri[0], &tri[1]};
  Image apart(100, 100, 0xFF336699u);
  raster::Surface a = apart.surface();
  for (int k = 0; k < 2; ++k) {
    // The reference: each triangle in its own scalar pass over all 100 rows.
    raster::detail::FillRows(both + k, 1, shading, a, 0, 100, raster::detail::ShadeSpanScalar);
  }
  for (SpanFunction f : EverySpanFunction()) {
    Image together(100, 100, 0xFF336699u);
    raster::Surface t = together.surface();
    // Bands are 0-7, 7-14 and so on up to 98-105, whose end lies past the 100 rows. The bands must
    // meet with no row missed or filled twice.
    for (int32_t band = 0; band < 100; band += 7) {
      raster::detail::FillRows(both, 2, shading, t, band, band + 7, f);
    }
    // Whole-image equality, so with blending on, any pixel drawn twice or missed shows up.
    ASSERT_TRUE(together.pixels == apart.pixels) << "quad " << label;
  }
}

raster::detail::Shading BlendedShading(const Image& tex) {
  raster::detail::Shading shading{};
  // const_cast is needed because Image::surface is not const.
  shading.texture = const_cast<Image&>(tex).surface();
  shading.alphaBlend = true;
  shading.srcBlend = BlendFactor::SrcAlpha;
  shading.destBlend = BlendFactor::InvSrcAlpha;
  return shading;
}

// Quads drawn as one rectangle: with one colour or a colour per corner, split along either
// diagonal, textured or not.
TEST(RasterSpans, RectanglesMatchTheirTwoTriangles) {
  Image tex(40, 24);
  std::mt19937 rng(11);
  for (uint32_t& p : tex.pixels) p = static_cast<uint32_t>(rng());
  raster::detail::Shading shading = BlendedShading(tex);
  std::uniform_real_distribution<float> pos(-10.0f, 90.0f), size(0.5f, 60.0f);
  for (int i = 0; i < 300; ++i) {
    float x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
    // Odd quads get pixel-edge corners and a whole width; for example, x = 12.7 becomes 11.5 and w
    // = 0.5 becomes 1.
    if (i % 2) x = std::floor(x) - 0.5f, y = std::floor(y) - 0.5f, w = std::floor(w + 1);
    std::array<uint32_t, 4> colors = {~0u, ~0u, ~0u, ~0u};
    // The next branch hits i = 10, 25, 40 and so on. Its random corner is q[3], which only the
    // second triangle of AsList uses.
    if (i % 3 == 0) {
      for (uint32_t& c : colors) c = static_cast<uint32_t>(rng());
    } else if (i % 3 == 1 && i % 5 == 0) {  // one half of one colour, the other not
      colors = {0x80FF0000u, 0x80FF0000u, 0x80FF0000u, static_cast<uint32_t>(rng())};
    }
    shading.texture = i % 7 == 0 ? raster::Surface{} : tex.surface();
    shading.filter = i % 4 ? raster::Filter::Linear : raster::Filter::Point;
    // u0 is 0 to 4 texels in. Spans of w / 40 and h / 24 match the 40 x 24 texture, so texels map
    // 1:1 to pixels.
    float u0 = (i % 5) / 40.0f;
    Quad q = MakeQuad(x, y, x + w, y + h, u0, 0.1f, u0 + w / 40.0f, 0.1f + h / 24.0f, colors);
    // The swaps put q[1] at the top left and q[2] at the bottom right. The shared edge q[1]-q[2]
    // thus takes the other diagonal, and both triangles turn the other way.
    if (i % 4 == 1) {  // mirrored: the diagonal runs from the top-left corner
      std::swap(q[0].x, q[1].x);
      std::swap(q[2].x, q[3].x);
    }
    ExpectTogetherAsApart(AsList(q), shading, i);
  }
}

// Turned and sheared quads (parallelograms), sometimes with a shared corner exactly on a pixel
// centre, and quadrilaterals of any shape, convex or not.
TEST(RasterSpans, TurnedQuadsMatchTheirTwoTriangles) {
  Image tex(32, 32);
  std::mt19937 rng(5);
  for (uint32_t& p : tex.pixels) p = static_cast<uint32_t>(rng());
  raster::detail::Shading shading = BlendedShading(tex);
  std::uniform_real_distribution<float> pos(-10.0f, 100.0f), side(-40.0f, 40.0f);
  for (int i = 0; i < 600; ++i) {
    // Only this quad's texture coordinates and white diffuse are kept; every position is set
    // below.
    Quad q = MakeQuad(0, 0, 1, 1);
    q[0].x = pos(rng), q[0].y = pos(rng);
    // Two edge vectors of up to 40 pixels each way; q[3] = q[0] + u + v closes the parallelogram.
    float ux = side(rng), uy = side(rng), vx = side(rng), vy = side(rng);
    if (i % 3 == 0) {  // the corners the two triangles share on pixel centres
      q[0].x = std::floor(q[0].x), q[0].y = std::floor(q[0].y);
      ux = std::floor(ux), uy = std::floor(uy), vx = std::floor(vx), vy = std::floor(vy);
    }
    q[1].x = q[0].x + ux, q[1].y = q[0].y + uy;
    q[2].x = q[0].x + vx, q[2].y = q[0].y + vy;
    q[3].x = q[0].x + ux + vx, q[3].y = q[0].y + uy + vy;
    // A free fourth corner can make the quad concave or self-crossing, and AsList still splits it
    // along q[1]-q[2].
    if (i % 5 == 4) q[3].x = pos(rng), q[3].y = pos(rng);  // any quadrilateral
    if (i % 4 == 1) {
      // A constant colour other than white, for one quad in four.
      for (raster::Vertex& v : q) v.diffuse = 0xC0FF8040u;
    }
    shading.texture = i % 7 == 0 ? raster::Surface{} : tex.surface();
    shading.filter = i % 2 ? raster::Filter::Linear : raster::Filter::Point;
    ExpectTogetherAsApart(AsList(q), shading, i);
  }
}

}  // namespace
}  // namespace raster_test
