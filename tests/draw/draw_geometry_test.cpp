/*
 * Checks the vertex-building functions of draw_geometry against a DrawState copied from the reset
 * defaults. A plain put, a rotated or scaled put, and a tile grid are each traced to exact corner
 * positions and texture coordinates. Positions are offset by -0.5, so a texel's corner lands on
 * the pixel's edge.
 */
#include "graphics/draw_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Resets the global gDrawState and returns a copy, so each test edits only its own state.
DrawState Defaults() {
  ResetDrawState();
  return gDrawState;
}

TEST(DrawGeometry, APlainPutCoversTheImageFromMinusHalfAPixel) {
  DrawState s = Defaults();
  s.fromW = 64;
  s.fromH = 32;
  ScreenVertex q[4];
  // With 128 allocated across, the right edge's u is 64 / 128 = 0.5. The bottom's v is 32 / 32 =
  // 1.
  PlainQuad(s, {128, 32, 64, 32}, q);
  EXPECT_FLOAT_EQ(q[0].x, -0.5f);
  EXPECT_FLOAT_EQ(q[0].y, -0.5f);
  EXPECT_FLOAT_EQ(q[3].x, 63.5f);
  EXPECT_FLOAT_EQ(q[3].y, 31.5f);
  EXPECT_FLOAT_EQ(q[3].u, 0.5f);
  EXPECT_FLOAT_EQ(q[3].v, 1.0f);
  for (const ScreenVertex& v : q) {
    EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
  }
}

TEST(DrawGeometry, SourceRectanglesAreUsedAsGivenAndTinyTexturesGetNoCoordinates) {
  DrawState s = Defaults();
  s.toX = 10;
  s.fromW = -2;
  s.fromH = 4;
  ScreenVertex q[4];
  // The right edge is 10 + (-2) - 0.5 = 7.5, and v is 4 / 8 = 0.5.
  PlainQuad(s, {1, 8, 1, 8}, q);
  EXPECT_FLOAT_EQ(q[1].x, 7.5f);  // extends left of the destination
  EXPECT_EQ(q[1].u, 0.0f);        // an allocated width of 1 gives u = 0
  EXPECT_FLOAT_EQ(q[2].v, 0.5f);
}

TEST(DrawGeometry, AQuarterTurnTurnsCounterClockwise) {
  DrawState s = Defaults();
  s.toX = 100;
  s.toY = 100;
  s.fromW = 40;
  s.fromH = 20;
  s.angle = M_PI / 2;
  ScreenVertex q[4];
  TransformQuad(s, {64, 32, 40, 20}, q);
  // The top-left corner goes to (px - H/2, py + W/2).
  EXPECT_NEAR(q[0].x, 99.5f - 10.0f, 1e-4);
  EXPECT_NEAR(q[0].y, 99.5f + 20.0f, 1e-4);
  s.angle = 0;
  // At angle 0 the quad is centred on 99.5: with scaleX 2 its left edge is 99.5 - 2 * 40 / 2, and
  // its bottom is 99.5 + 20 / 2.
  s.scaleX = 2;
  TransformQuad(s, {64, 32, 40, 20}, q);
  EXPECT_FLOAT_EQ(q[0].x, 99.5f - 40.0f);
  EXPECT_FLOAT_EQ(q[3].y, 99.5f + 10.0f);
}

// toX is reduced to toX % 100 with truncation: 250 gives 50, -100 gives 0. The first left edge is
// that remainder minus 100.5. Columns are 640 / 100 + 2 = 8, or 9 for a negative remainder. Rows
// are 480 / 100 + 2 = 6.
TEST(DrawGeometry, TilesKeepTheTruncatedRemainderAndANegativeOneGetsOneMoreColumn) {
  struct Case {
    int32_t toX;
    int32_t reducedX;
    float firstLeft;
    int64_t columns;
  } cases[] = {{0, 0, -100.5f, 8},    {30, 30, -70.5f, 8},  {-70, -70, -170.5f, 9},
               {-100, 0, -100.5f, 8}, {250, 50, -50.5f, 8}, {-7, -7, -107.5f, 9}};
  for (const Case& c : cases) {
    DrawState s = Defaults();
    s.toX = c.toX;
    s.fromW = 100;
    s.fromH = 100;
    TileGrid grid = PlanTileGrid(s, {128, 128, 100, 100}, 640, 480);
    // PlanTileGrid writes the reduced toX back into s.
    EXPECT_EQ(s.toX, c.reducedX) << c.toX;
    ASSERT_EQ(grid.columns, c.columns) << c.toX;
    EXPECT_EQ(grid.rows, 6);
    // Six vertices per tile, for two triangles.
    std::vector<ScreenVertex> v(static_cast<size_t>(grid.columns * grid.rows) * 6);
    TileVertices(grid, 0, grid.columns * grid.rows, v.data());
    EXPECT_FLOAT_EQ(v[0].x, c.firstLeft) << c.toX;
    EXPECT_FLOAT_EQ(v[0].y, -100.5f);
    // The columns step by 100 from the first, and the last one reaches the screen's right edge.
    for (int64_t q = 0; q < grid.columns; ++q) {
      EXPECT_FLOAT_EQ(v[q * 6].x, c.firstLeft + 100.0f * q) << c.toX;
    }
    EXPECT_GE(v[(grid.columns - 1) * 6 + 1].x, 639.5f) << c.toX;
    // The next row starts at the first column again.
    EXPECT_FLOAT_EQ(v[grid.columns * 6].x, c.firstLeft);
    EXPECT_FLOAT_EQ(v[grid.columns * 6].y, -0.5f);
  }
}

TEST(DrawGeometry, TheGridQuadSpansFromTheFirstTileToTheLast) {
  DrawState s = Defaults();
  s.toX = -3;
  s.toY = 5;
  s.fromW = 10;
  s.fromH = 10;
  TileGrid grid = PlanTileGrid(s, {16, 16, 10, 10}, 64, 48);
  ScreenVertex q[4];
  TileGridQuad(grid, q);
  // -3 - 10 - 0.5 = -13.5 and 5 - 10 - 0.5 = -5.5: the first tile's top-left.
  EXPECT_FLOAT_EQ(q[0].x, -13.5f);
  EXPECT_FLOAT_EQ(q[0].y, -5.5f);
  EXPECT_FLOAT_EQ(q[3].x, -13.5f + 10.0f * grid.columns);
  EXPECT_FLOAT_EQ(q[3].y, -5.5f + 10.0f * grid.rows);
}

}  // namespace
