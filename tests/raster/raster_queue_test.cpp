// What Draw keeps of its arguments, and what Flush and the destructor guarantee.
#include <vector>

#include "raster/raster_fixture.h"

namespace raster_test {
namespace {

using raster::Topology;

// Both colours are opaque, so with blending off each covered pixel must equal the colour exactly.
constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// The same colour goes on all four corners, so every pixel the quad covers is expected to hold
// that colour.
Quad Solid(float x0, float y0, float x1, float y1, uint32_t c) {
  return MakeQuad(x0, y0, x1, y1, 0, 0, 1, 1, {c, c, c, c});
}

TEST_P(RasterTest, DrawCopiesVerticesAndState) {
  Image target(8, 8);
  raster::Surface s = target.surface();
  Quad q = Solid(0, 0, 4, 4, kRed);
  raster::DrawState state = State(nullptr);
  rasterizer_.Draw(s, state, Topology::TriangleStrip, q.data(), 2);
  q = Solid(4, 4, 8, 8, kBlue);  // changed before the queued draw has run
  // Zero for the source and One for the destination would leave the target as it is. Red at 1,1
  // therefore shows the state was taken at the Draw call, as the 0 at 5,5 shows for the vertices.
  state.alphaBlend = true;
  state.srcBlend = raster::BlendFactor::Zero;
  state.destBlend = raster::BlendFactor::One;
  rasterizer_.Flush();
  EXPECT_EQ(target.at(1, 1), kRed);
  EXPECT_EQ(target.at(5, 5), 0u);
}

// Draws for the two targets alternate, and each target must see its own draws in call order: b
// gets red then blue, a gets blue then red.
TEST_P(RasterTest, DrawsIntoSeveralTargetsKeepTheirOrder) {
  Image a(8, 8), b(8, 40);
  raster::Surface sa = a.surface(), sb = b.surface();
  Quad red = Solid(0, 0, 8, 40, kRed), blue = Solid(2, 2, 6, 38, kBlue);
  rasterizer_.Draw(sb, State(nullptr), Topology::TriangleStrip, red.data(), 2);
  rasterizer_.Draw(sa, State(nullptr), Topology::TriangleStrip, blue.data(), 2);
  rasterizer_.Draw(sb, State(nullptr), Topology::TriangleStrip, blue.data(), 2);
  rasterizer_.Draw(sa, State(nullptr), Topology::TriangleStrip, red.data(), 2);
  rasterizer_.Flush();
  rasterizer_.Flush();  // nothing left: returns at once
  EXPECT_EQ(a.at(3, 3), kRed);
  EXPECT_EQ(b.at(3, 3), kBlue);
  EXPECT_EQ(b.at(3, 37), kBlue);
  // Column 0 lies left of the blue quad's x range of 2 to 6, so the red beneath it shows.
  EXPECT_EQ(b.at(0, 39), kRed);
}

TEST_P(RasterTest, ManyDrawsBeyondOneBatchAllLand) {
  Image target(64, 64);
  raster::Surface s = target.surface();
  for (int i = 0; i < 4096; ++i) {
    float x = static_cast<float>(i % 64), y = static_cast<float>(i / 64);
    // Colour i with alpha 0xFF marks quad i's pixel; for example, i = 65 lands at 1,1 as
    // 0xFF000041.
    Quad q = Solid(x, y, x + 1, y + 1, 0xFF000000u | static_cast<uint32_t>(i));
    rasterizer_.Draw(s, State(nullptr), Topology::TriangleStrip, q.data(), 2);
  }
  rasterizer_.Flush();
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(target.at(i % 64, i / 64), 0xFF000000u | i) << i;
}

TEST_P(RasterTest, OneLongCallKeepsItsOrderAcrossBatches) {
  // Two layers of one-pixel quads in one triangle list, far longer than a batch: the second
  // layer covers the first everywhere.
  Image target(64, 48);
  raster::Surface s = target.surface();
  std::vector<raster::Vertex> list;
  for (uint32_t layer = 0; layer < 2; ++layer) {
    // Each layer has 3072 tiles of six vertices, which gives 36864 vertices and 12288 triangles in
    // a single call.
    for (int i = 0; i < 64 * 48; ++i) {
      float x = static_cast<float>(i % 64), y = static_cast<float>(i / 64);
      auto tile = AsList(Solid(x, y, x + 1, y + 1, layer ? kBlue : kRed));
      list.insert(list.end(), tile.begin(), tile.end());
    }
  }
  rasterizer_.Draw(s, State(nullptr), Topology::TriangleList, list.data(),
                   static_cast<uint32_t>(list.size() / 3));
  rasterizer_.Flush();
  for (uint32_t p : target.pixels) ASSERT_EQ(p, kBlue);
}

// Fills and copies take their place among the draws on every row: a copy holds what was drawn
// before it and nothing after, and its mark is reached while later work may still be queued.
TEST_P(RasterTest, FillsAndCopiesKeepTheirPlaceAmongDraws) {
  constexpr uint32_t kGreen = 0xFF00FF00u;
  Image target(64, 300), first(40, 250), second(40, 250);
  raster::Surface s = target.surface(), a = first.surface(), b = second.surface();
  Quad blue = Solid(10, 20, 50, 280, kBlue), red = Solid(0, 0, 30, 150, kRed);
  rasterizer_.Fill(s, kRed);
  rasterizer_.Draw(s, State(nullptr), Topology::TriangleStrip, blue.data(), 2);
  // Copies the 40 x 250 rectangle whose corner is at 20,30 of the target into first.
  rasterizer_.Copy(s, 20, 30, a);
  const uint64_t mark = rasterizer_.Mark();
  rasterizer_.Fill(s, kGreen);
  rasterizer_.Draw(s, State(nullptr), Topology::TriangleStrip, red.data(), 2);
  rasterizer_.Copy(s, 20, 30, b);
  // Waits only for the work up to the mark. The second copy may still be queued, so second is read
  // only after Flush.
  rasterizer_.WaitFor(mark);
  EXPECT_TRUE(rasterizer_.Done(mark));
  for (int32_t y = 0; y < 250; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      // Pixel x,y of first is target x + 20, y + 30, and only the blue quad's right and bottom
      // edges fall inside it. For example, 29,0 is target 49,30 and blue, while 30,0 is 50,30 and
      // red.
      ASSERT_EQ(first.at(x, y), x + 20 < 50 && y + 30 < 280 ? kBlue : kRed) << x << "," << y;
    }
  }
  rasterizer_.Flush();
  for (int32_t y = 0; y < 250; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      // Same mapping against the red quad over the green fill: 9,119 is target 29,149 and red,
      // while 10,119 is 30,149 and green.
      ASSERT_EQ(second.at(x, y), x + 20 < 30 && y + 30 < 150 ? kRed : kGreen) << x << "," << y;
    }
  }
  // This pixel is outside the red quad, so the green fill must have reached the last row.
  EXPECT_EQ(target.at(63, 299), kGreen);
}

TEST(RasterQueue, DestructionDrawsWhatIsQueued) {
  Image target(4, 4);
  raster::Surface s = target.surface();
  {
    // The rasterizer is destroyed at the closing brace without a Flush, so the destructor has to
    // draw the queued quad before the target is read.
    raster::Rasterizer r;  // a worker per core
    Quad q = Solid(0, 0, 4, 4, kBlue);
    r.Draw(s, State(nullptr), Topology::TriangleStrip, q.data(), 2);
  }
  EXPECT_EQ(target.at(3, 3), kBlue);
}

// Every call below carries one argument the rasterizer must refuse, and none of them may change a
// pixel.
TEST(RasterQueue, UnusableArgumentsDrawNothing) {
  Image target(4, 4), tex(2, 2, kRed);
  raster::Surface s = target.surface(), t = tex.surface();
  raster::Rasterizer r(2);
  Quad q = Solid(0, 0, 4, 4, kBlue);
  raster::Surface oddPitch = s;
  // 18 bytes is neither the 16 bytes of a 4-pixel row nor a multiple of 4.
  oddPitch.pitch = 18;
  raster::Surface noPixels = s;
  noPixels.bits = nullptr;
  raster::Surface oddTexture = t;
  // 9 bytes, against the texture's 8-byte rows.
  oddTexture.pitch = 9;
  r.Draw(oddPitch, State(nullptr), Topology::TriangleStrip, q.data(), 2);
  r.Draw(noPixels, State(nullptr), Topology::TriangleStrip, q.data(), 2);
  r.Draw(s, State(&oddTexture), Topology::TriangleStrip, q.data(), 2);
  r.Draw(s, State(nullptr), Topology::TriangleStrip, nullptr, 2);
  // Zero primitives here, and a null vertex pointer with two primitives just above.
  r.Draw(s, State(nullptr), Topology::TriangleStrip, q.data(), 0);
  r.Fill(oddPitch, kBlue);
  r.Fill(noPixels, kBlue);
  Image source(4, 4, kRed), small(2, 2);
  // This copy would read columns 3 and 4, but the source only has columns 0 to 3.
  r.Copy(source.surface(), 3, 0, small.surface());  // the rectangle leaves the source
  r.Copy(source.surface(), -1, 0, small.surface());
  r.Flush();
  // A refused copy writes nothing, not even the part of the rectangle that would fit.
  for (uint32_t p : small.pixels) EXPECT_EQ(p, 0u);
  for (uint32_t p : target.pixels) EXPECT_EQ(p, 0u);
}

}  // namespace
}  // namespace raster_test
