#include "graphics/draw_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

DrawState Defaults() {
  ResetDrawState();
  return gDrawState;
}

TEST(DrawGeometry, APlainPutCoversTheImageFromMinusHalfAPixel) {
  DrawState s = Defaults();
  s.fromW = 64;
  s.fromH = 32;
  ScreenVertex q[4];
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
  s.scaleX = 2;
  TransformQuad(s, {64, 32, 40, 20}, q);
  EXPECT_FLOAT_EQ(q[0].x, 99.5f - 40.0f);
  EXPECT_FLOAT_EQ(q[3].y, 99.5f + 10.0f);
}

TEST(DrawGeometry, TilesCoverTheScreenWhateverTheDestination) {
  struct Case {
    int32_t toX;
    float firstLeft;
  } cases[] = {{0, -100.5f}, {30, -70.5f}, {-70, -70.5f}, {-100, -100.5f}, {250, -50.5f}};
  for (const Case& c : cases) {
    DrawState s = Defaults();
    s.toX = c.toX;
    s.fromW = 100;
    s.fromH = 100;
    std::vector<ScreenVertex> v;
    ASSERT_TRUE(TileGrid(s, {128, 128, 100, 100}, 640, 480, v));
    EXPECT_EQ(v.size(), 8u * 6u * 6u) << c.toX;
    EXPECT_FLOAT_EQ(v[0].x, c.firstLeft) << c.toX;
    EXPECT_FLOAT_EQ(v[0].y, -100.5f);
    float lastRight = v[(8 - 1) * 6 + 1].x;
    EXPECT_GE(lastRight, 640.0f) << c.toX;  // the right edge of the screen is covered
    EXPECT_LE(v[0].x, 0.0f);
  }
}

}  // namespace
