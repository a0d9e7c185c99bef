/*
 * Tests the pure geometry behind full screen. It covers the largest viewport of the game's aspect
 * ratio that fits the display and where that viewport lands on the display. It also covers the
 * source rectangle taken from the game's frame and the hit test for the top-right corner on a
 * packed mouse point.
 */
#include "window/fullscreen_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(FullscreenGeometry, ViewportAndDestinationKeepTheAspectRatio) {
  struct Row {
    int32_t displayWidth, displayHeight, screenWidth, screenHeight;
    int32_t viewportWidth, viewportHeight;
    RECT dest;
  } rows[] = {
      {1920, 1080, 640, 480, 1440, 1080, {240, 0, 1680, 1080}},
      {1366, 768, 800, 600, 1024, 768, {171, 0, 1195, 768}},
      {1920, 1200, 1280, 720, 1920, 1080, {0, 60, 1920, 1140}},
      {1920, 1080, 1280, 720, 1920, 1080, {0, 0, 1920, 1080}},
      {1366, 768, 800, 450, 1365, 768, {0, 0, 1366, 768}},
      {1920, 1080, 1080, 1920, 607, 1080, {656, 0, 1264, 1080}},
  };
  // The viewport scales the game to fill one side of the display, e.g. 1080 * 640 / 480 = 1440
  // wide, centred at (1920 - 1440) / 2 = 240. The 1365- and 607-wide viewports drop fractions, yet
  // their destinations (0..1366, 656..1264) match the exact sizes 1365.33 and 607.5 with each edge
  // rounded.
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.displayWidth << "x" << row.displayHeight << " "
                                    << row.screenWidth << "x" << row.screenHeight);
    ViewportSize viewport =
        FullscreenViewport(row.displayWidth, row.displayHeight, row.screenWidth, row.screenHeight);
    EXPECT_EQ(viewport.width, row.viewportWidth);
    EXPECT_EQ(viewport.height, row.viewportHeight);
    RECT dest = FullscreenDestRect(row.displayWidth, row.displayHeight, viewport);
    EXPECT_EQ(dest.left, row.dest.left);
    EXPECT_EQ(dest.top, row.dest.top);
    EXPECT_EQ(dest.right, row.dest.right);
    EXPECT_EQ(dest.bottom, row.dest.bottom);
  }
}

TEST(FullscreenGeometry, SourceIsTheTargetLessAOnePixelBorder) {
  // One pixel is trimmed from each side: 640 x 480 gives 1..639 by 1..479.
  RECT source = FullscreenSourceRect(640, 480);
  EXPECT_EQ(source.left, 1);
  EXPECT_EQ(source.top, 1);
  EXPECT_EQ(source.right, 639);
  EXPECT_EQ(source.bottom, 479);
}

TEST(FullscreenGeometry, AGameWithoutSizeHasNoPicture) {
  // A 0 x 0 game still gets the display's width but a height of 0.
  ViewportSize viewport = FullscreenViewport(1920, 1080, 0, 0);
  EXPECT_EQ(viewport.width, 1920);
  EXPECT_EQ(viewport.height, 0);
}

TEST(FullscreenGeometry, TopRightCornerClick) {
  struct Row {
    LONG x, y;
    bool leaves;
  } rows[] = {
      {1729, 107, true}, {1728, 107, false},  {1729, 108, false}, {1919, 0, true},
      {0, 0, false},     {1900, 1000, false}, {-1, 5, true},  // left of the window is 0xFFFF as an
                                                              // unsigned coordinate
  };
  // On 1920 x 1080 the corner spans x 1729..1919 and y 0..107. The point packs x into the low 16
  // bits and y into the high 16, as a Win32 mouse message's lParam does, so x = -1 reads back as
  // 65535, far to the right.
  for (const Row& row : rows) {
    LPARAM point = static_cast<LPARAM>(static_cast<uint32_t>(row.x & 0xFFFF) |
                                       static_cast<uint32_t>(row.y & 0xFFFF) << 16);
    EXPECT_EQ(IsTopRightCornerClick(point, 1920, 1080), row.leaves) << row.x << "," << row.y;
  }
}

}  // namespace
