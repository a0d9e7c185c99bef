#include "platform/win32/msgbox_placement.h"

#include <gtest/gtest.h>

namespace {

// openbox's usual frame: a title bar of 20 pixels and a border of 1 around the rest.
constexpr FrameExtents kTitled{20, 1, 1, 1};
constexpr FrameExtents kNone{};
constexpr SDL_Rect kScreen{0, 0, 1280, 800};

struct PlacementRow {
  const char* name;
  SDL_Rect area;  // the owner's client area, or the screen for a box without owner
  SDL_Rect screen;
  int width, height;
  FrameExtents frame;
  SDL_Point client;
};

TEST(MessageBoxPlacement, CentresTheWholeFrameOnTheScreen) {
  const PlacementRow rows[] = {
      {"no frame over a window", {320, 160, 640, 480}, kScreen, 200, 100, kNone, {540, 350}},
      // The frame 202x121 centred at (640, 399.5), not the client area at (640, 400).
      {"framed over a window", {320, 160, 640, 480}, kScreen, 200, 100, kTitled, {540, 359}},
      {"framed over a full-screen game", kScreen, kScreen, 200, 100, kTitled, {540, 359}},
      {"framed below a panel",
       {0, 30, 1280, 770},
       {0, 30, 1280, 770},
       200,
       100,
       kTitled,
       {540, 374}},
      // The frame's corner, not the client area's, stays on the screen.
      {"over a window half off the screen",
       {-500, -300, 640, 480},
       kScreen,
       300,
       100,
       kTitled,
       {1, 20}},
      {"over a window past the far corner",
       {1000, 700, 640, 480},
       kScreen,
       300,
       100,
       kTitled,
       {979, 699}},
      {"larger than the screen", {0, 0, 320, 240}, {0, 0, 320, 240}, 400, 300, kTitled, {1, 20}},
  };
  for (const PlacementRow& row : rows) {
    SCOPED_TRACE(row.name);
    const SDL_Point at = BoxClientPosition(row.area, row.screen, row.width, row.height, row.frame);
    EXPECT_EQ(at.x, row.client.x);
    EXPECT_EQ(at.y, row.client.y);
  }
}

}  // namespace
