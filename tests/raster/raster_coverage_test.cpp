// Which pixels a triangle covers: the top-left rule, shared edges, clipping, bad coordinates.
#include <cmath>
#include <limits>

#include "raster/raster_fixture.h"

namespace raster_test {
namespace {

using raster::BlendFactor;
using raster::Topology;
using raster::Vertex;

// Additive blending of 1 in blue: each pixel then counts how often it was covered.
const raster::DrawState kCount = State(nullptr, true, BlendFactor::One, BlendFactor::One);
// Adds 1 to blue with opaque alpha; under One/One blending, each covering of a pixel raises its
// blue by one.
constexpr uint32_t kOne = 0xFF000001u;

// A vertex at (x, y) carrying kOne, with no texture coordinates.
Vertex V(float x, float y) { return Vertex{x, y, 0, 1, kOne, 0, 0}; }

// Blue channel only, so a count stays readable until blue saturates at 255.
int Count(const Image& img, int x, int y) { return Channel(img.at(x, y), 0); }

// Each Draw flushes at once, so the target is final when it is read.
class Coverage : public RasterTest {
 protected:
  void Draw(Image& target, Topology topology, const Vertex* v, uint32_t count) {
    raster::Surface s = target.surface();
    rasterizer_.Draw(s, kCount, topology, v, count);
    rasterizer_.Flush();
  }
};

struct RectCase {
  float x0, y0, x1, y1;
  int px0, py0, px1, py1;  // covered pixels [px0, px1) x [py0, py1)
};

// Pixel centres sit at integer coordinates; left and top edges include them, right and bottom
// edges exclude them. For example, 0.5..4.5 covers centres 1 to 4, so pixels 1 to 4. Zero-width
// and centre-free rectangles cover nothing, and -3..8 is clipped to the 8 x 8 target.
TEST_P(Coverage, QuadsFollowTheTopLeftRuleInEveryWindingAndTopology) {
  const RectCase cases[] = {
      {0, 0, 4, 4, 0, 0, 4, 4},
      {0.5f, 0.5f, 4.5f, 4.5f, 1, 1, 5, 5},
      {-0.5f, -0.5f, 3.5f, 2.5f, 0, 0, 4, 3},
      {1, 2, 1.01f, 5, 1, 2, 2, 5},
      {0.25f, 0.75f, 2.75f, 1.25f, 1, 1, 3, 2},
      {2, 2, 2, 6, 0, 0, 0, 0},
      {1.5f, 1.5f, 1.75f, 1.75f, 0, 0, 0, 0},
      {-3, -3, 2, 8, 0, 0, 2, 8},
  };
  for (const RectCase& c : cases) {
    const std::array<uint32_t, 4> one = {kOne, kOne, kOne, kOne};
    Quad q = MakeQuad(c.x0, c.y0, c.x1, c.y1, 0, 0, 1, 1, one);
    // Mirrored left to right: both triangles wound the other way, cut along the other diagonal.
    Quad mirrored = MakeQuad(c.x1, c.y0, c.x0, c.y1, 0, 0, 1, 1, one);
    for (const Quad* quad : {&q, &mirrored}) {
      // The same two triangles as a six-vertex list, so the strip and list topologies are compared
      // on identical geometry.
      auto list = AsList(*quad);
      for (bool strip : {true, false}) {
        SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1
                                          << (strip ? " strip" : " list"));
        // A fresh target for each draw, so counts never carry over between windings or topologies.
        Image target(8, 8);
        if (strip) {
          Draw(target, Topology::TriangleStrip, quad->data(), 2);
        } else {
          Draw(target, Topology::TriangleList, list.data(), 2);
        }
        for (int y = 0; y < 8; ++y) {
          for (int x = 0; x < 8; ++x) {
            bool inside = x >= c.px0 && x < c.px1 && y >= c.py0 && y < c.py1;
            ASSERT_EQ(Count(target, x, y), inside ? 1 : 0) << x << "," << y;
          }
        }
      }
    }
  }
}

// Centres with x + y = 4 lie exactly on the split. Each must be counted by the lower half only,
// for which that edge is top-left; for example, pixel (2,2) goes to the lower half.
TEST_P(Coverage, EdgesThroughPixelCentresBelongToTopAndLeftEdgesOnly) {
  // The two halves of a 4 x 4 square split along the anti-diagonal through pixel centres, each
  // in both windings.
  const Vertex halves[][3] = {{V(0, 0), V(4, 0), V(0, 4)},
                              {V(0, 0), V(0, 4), V(4, 0)},
                              {V(4, 0), V(4, 4), V(0, 4)},
                              {V(4, 0), V(0, 4), V(4, 4)}};
  for (int h = 0; h < 4; ++h) {
    bool upper = h < 2;
    Image target(6, 6);
    // Each half is drawn alone, in both windings, and must give the same pixels.
    Draw(target, Topology::TriangleList, halves[h], 1);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        bool square = x < 4 && y < 4, inside = square && (upper ? x + y < 4 : x + y >= 4);
        EXPECT_EQ(Count(target, x, y), inside ? 1 : 0) << h << ": " << x << "," << y;
      }
    }
  }
}

// A rotated rectangle: pixels clearly inside are covered once, clearly outside not at all,
// and none twice, whatever the angle.
TEST_P(Coverage, RotatedQuadsCoverEachPixelOnce) {
  // Steps of 0.37 give 18 angles across a full turn.
  for (double angle = 0.0; angle < 6.3; angle += 0.37) {
    SCOPED_TRACE(angle);
    const double cx = 20.3, cy = 18.7, hw = 13.1, hh = 7.6;
    double co = std::cos(angle), si = std::sin(angle);
    auto corner = [&](double dx, double dy) {
      return V(static_cast<float>(cx + dx * co - dy * si),
               static_cast<float>(cy + dx * si + dy * co));
    };
    // Strip order is the rectangle's top-left, top-right, bottom-left, bottom-right, rotated about
    // (cx, cy).
    const Vertex strip[] = {corner(-hw, -hh), corner(hw, -hh), corner(-hw, hh), corner(hw, hh)};
    Image target(40, 40);
    Draw(target, Topology::TriangleStrip, strip, 2);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        // Rotates the pixel centre into the rectangle's frame; margin is its distance inside the
        // nearest side, and is negative outside.
        double lx = (x - cx) * co + (y - cy) * si, ly = -(x - cx) * si + (y - cy) * co;
        double margin = std::min(hw - std::fabs(lx), hh - std::fabs(ly));
        int n = Count(target, x, y);
        ASSERT_LE(n, 1) << x << "," << y;
        // Pixels within 0.01 of an edge may go either way; only the at-most-once rule applies to
        // them.
        if (margin > 0.01) {
          ASSERT_EQ(n, 1) << x << "," << y;
        } else if (margin < -0.01) {
          ASSERT_EQ(n, 0) << x << "," << y;
        }
      }
    }
  }
}

// Half-alpha white over black must give exactly 0x80 in every covered pixel. A diagonal pixel
// blended by both triangles would come out near 0xC0.
TEST_P(Coverage, SharedDiagonalOfASemiTransparentQuadIsBlendedOnce) {
  Image target(16, 16, 0xFF000000u);
  uint32_t c = 0x80FFFFFFu;
  DrawQuad(target, State(nullptr, true),
           MakeQuad(1.5f, 2.5f, 13.5f, 11.5f, 0, 0, 1, 1, {c, c, c, c}));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      bool inside = x >= 2 && x < 14 && y >= 3 && y < 12;
      EXPECT_EQ(target.at(x, y), inside ? 0xFF808080u : 0xFF000000u) << x << "," << y;
    }
  }
}

TEST_P(Coverage, BadCoordinatesDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each value is placed in one coordinate of one corner at a time, 3 corners x 2 axes, and the
  // target must stay entirely zero.
  const float bad[] = {nan, inf, -inf, 1e30f, -1e30f, 3e6f, -2.1e6f};
  for (float b : bad) {
    for (int corner = 0; corner < 3; ++corner) {
      for (int axis = 0; axis < 2; ++axis) {
        Vertex tri[] = {V(1, 1), V(30, 2), V(3, 30)};
        (axis ? tri[corner].y : tri[corner].x) = b;
        Image target(32, 32);
        Draw(target, Topology::TriangleList, tri, 1);
        for (uint32_t p : target.pixels) ASSERT_EQ(p, 0u) << b << " at " << corner << "/" << axis;
      }
    }
  }
}

TEST_P(Coverage, DegenerateAndOffTargetTrianglesDrawNothing) {
  // Three zero-area triangles and three lying wholly outside the 32 x 32 target.
  const Vertex cases[][3] = {
      {V(1, 1), V(5, 5), V(9, 9)},        // a line
      {V(3, 3), V(3, 3), V(3, 3)},        // a point
      {V(-9, -9), V(-1, -9), V(-9, -1)},  // above and to the left
      {V(40, 1), V(50, 1), V(40, 9)},     // to the right
      {V(1, 33), V(9, 33), V(1, 40)},     // below
  };
  for (const auto& tri : cases) {
    Image target(32, 32);
    Draw(target, Topology::TriangleList, tri, 1);
    for (uint32_t p : target.pixels) ASSERT_EQ(p, 0u);
  }
}

// Later primitives overwrite earlier ones, within one call and across calls. For example, (3,3)
// lies in red and green and ends green, and (5,1) lies in red and blue and ends blue.
TEST_P(Coverage, PrimitivesAreAppliedInOrder) {
  Image target(8, 8);
  raster::Surface s = target.surface();
  uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu;
  auto list = AsList(MakeQuad(0, 0, 6, 6, 0, 0, 1, 1, {red, red, red, red}));
  auto second = AsList(MakeQuad(2, 2, 8, 8, 0, 0, 1, 1, {green, green, green, green}));
  Vertex both[12];
  std::copy(list.begin(), list.end(), both);
  std::copy(second.begin(), second.end(), both + 6);
  auto opaque = State(nullptr);
  // Two quads, that is four triangles from twelve vertices, in one list draw.
  rasterizer_.Draw(s, opaque, Topology::TriangleList, both, 4);
  Quad third = MakeQuad(4, 0, 8, 4, 0, 0, 1, 1, {blue, blue, blue, blue});
  rasterizer_.Draw(s, opaque, Topology::TriangleStrip, third.data(), 2);
  rasterizer_.Flush();
  EXPECT_EQ(target.at(1, 1), red);
  EXPECT_EQ(target.at(3, 3), green);
  EXPECT_EQ(target.at(7, 7), green);
  EXPECT_EQ(target.at(5, 1), blue);
  EXPECT_EQ(target.at(1, 7), 0u);
}

// Every Coverage test runs twice, with parameter 1 and with 8, and must give the same coverage
// both times.
INSTANTIATE_TEST_SUITE_P(Workers, Coverage, ::testing::Values(1u, 8u));

}  // namespace
}  // namespace raster_test
