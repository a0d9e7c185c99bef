// Where the full-screen players put the picture, how loud the system's player plays, and
// which released buttons skip a movie.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "input/input_state.h"
#include "movie/movie_layout.h"

namespace {

// With the first field false, the quad spans the 640 x 480 game size. With it true, it spans the
// last two values centred within the third and fourth: (1920 - 1440) / 2 = 240, minus the half
// pixel, gives 239.5. In the third case (1001 - 1000) / 2 truncates to 0.
TEST(MovieLayoutTest, TheQuadCoversTheGamePicture) {
  struct Case {
    MovieScreen screen;
    float l, t, r, b;
  };
  std::vector<Case> cases = {
      {{false, 640, 480, 1920, 1080, 1440, 1080}, -0.5f, -0.5f, 639.5f, 479.5f},
      {{true, 640, 480, 1920, 1080, 1440, 1080}, 239.5f, -0.5f, 1679.5f, 1079.5f},
      // Odd margins are truncated before the half pixel is taken off.
      {{true, 320, 240, 1001, 750, 1000, 749}, -0.5f, -0.5f, 999.5f, 748.5f},
  };
  for (const Case& c : cases) {
    ScreenVertex quad[4];
    // Corners are ordered top-left, top-right, bottom-left, bottom-right. The right and bottom
    // edges take the texture extents 0.625 and 0.5.
    MovieQuad(c.screen, 0.625f, 0.5f, quad);
    EXPECT_EQ(quad[0].x, c.l);
    EXPECT_EQ(quad[0].y, c.t);
    EXPECT_EQ(quad[1].x, c.r);
    EXPECT_EQ(quad[2].y, c.b);
    EXPECT_EQ(quad[3].x, c.r);
    EXPECT_EQ(quad[3].y, c.b);
    EXPECT_EQ(quad[1].u, 0.625f);
    EXPECT_EQ(quad[2].v, 0.5f);
    EXPECT_EQ(quad[3].u, 0.625f);
    EXPECT_EQ(quad[3].v, 0.5f);
    EXPECT_EQ(quad[0].u, 0.0f);
    for (const ScreenVertex& v : quad) {
      EXPECT_EQ(v.z, 0.0f);
      EXPECT_EQ(v.rhw, 1.0f);
      EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    }
    // The window placement is the quad with the half pixel added back; for example 239.5 + 0.5 =
    // 240 on the left, and 1679.5 - 239.5 = 1440 wide.
    VideoPlacement placement = VideoWindowPlacement(c.screen);
    EXPECT_EQ(placement.left, static_cast<int32_t>(c.l + 0.5f));
    EXPECT_EQ(placement.top, static_cast<int32_t>(c.t + 0.5f));
    EXPECT_EQ(placement.width, static_cast<int32_t>(c.r - c.l));
    EXPECT_EQ(placement.height, static_cast<int32_t>(c.b - c.t));
  }
  // Keeps the vertex at 28 bytes, the size of the seven 4-byte members the test reads.
  static_assert(sizeof(ScreenVertex) == 28);
}

// The cases fit level = (volume - 1) x 10000, truncated toward zero and clamped to [-10000, 0].
// For example 0.3 gives -6999 rather than -7000, NaN gives -10000, and +infinity gives 0.
TEST(MovieLayoutTest, VolumeInHundredthsOfADecibel) {
  struct Case {
    float volume;
    int32_t level;
  };
  for (Case c : std::vector<Case>{{1.0f, 0},
                                  {0.5f, -5000},
                                  {0.0f, -10000},
                                  {1.5f, 0},
                                  {0.3f, -6999},
                                  {0.00001f, -9999},
                                  {-0.5f, -10000},
                                  {-1e30f, -10000},
                                  {std::numeric_limits<float>::quiet_NaN(), -10000},
                                  {std::numeric_limits<float>::infinity(), 0}}) {
    EXPECT_EQ(DirectShowVolume(c.volume), c.level) << c.volume;
  }
}

// A released A, Back, Start, L1 or R1 on any pad, or a released left or right mouse button, skips.
// L2, R2, L3, R3, the middle button, the wheel and held buttons do not.
TEST(MovieLayoutTest, ReleasedButtonsSkipHeldOnesDoNot) {
  struct Case {
    int pad;  // -1: the mouse
    int32_t code;
    int32_t state;
    bool skips;
  };
  std::vector<Case> cases = {
      {1, kInputA, kButtonReleased, true},    {1, kInputA, kButtonHeld, false},
      {3, kInputBack, kButtonReleased, true}, {0, kInputStart, kButtonReleased, true},
      {2, kInputL1, kButtonReleased, true},   {2, kInputR1, kButtonReleased, true},
      {0, kInputL2, kButtonReleased, false},  {0, kInputR2, kButtonReleased, false},
      {0, kInputL3, kButtonReleased, false},  {0, kInputR3, kButtonReleased, false},
      {-1, kMouseL, kButtonReleased, true},   {-1, kMouseR, kButtonReleased, true},
      {-1, kMouseM, kButtonReleased, false},  {-1, kMouseW, 2, false},
  };
  for (const Case& c : cases) {
    // Both global input states are cleared so that each case sets exactly one button; the first
    // check shows that an all-zero state never skips.
    std::memset(gPads, 0, sizeof gPads);
    std::memset(&gMouse, 0, sizeof gMouse);
    EXPECT_FALSE(SkipRequested());
    if (c.pad < 0) {
      gMouse.value[c.code] = c.state;
    } else {
      gPads[c.pad].value[c.code] = c.state;
    }
    EXPECT_EQ(SkipRequested(), c.skips) << c.pad << " " << c.code;
  }
  // Cleared again so that later tests start with no input set.
  std::memset(gPads, 0, sizeof gPads);
  std::memset(&gMouse, 0, sizeof gMouse);
}

}  // namespace
