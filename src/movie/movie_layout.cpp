/*
 * Turns the window state captured in a MovieScreen into the rectangle a movie covers. The KVF quad
 * and the system player's window both take the same origin and size from it. It also holds the
 * volume conversion for the system player, and the skip check, which reads the latest mouse and
 * pad state.
 */
#include "movie/movie_layout.h"

#include <algorithm>
#include <cmath>

#include "input/input_state.h"

namespace {

// The picture's top-left corner in client pixels.
void PictureOrigin(const MovieScreen& screen, int32_t* left, int32_t* top) {
  *left = screen.fullscreen ? (screen.displayWidth - screen.viewportWidth) / 2 : 0;
  *top = screen.fullscreen ? (screen.displayHeight - screen.viewportHeight) / 2 : 0;
}

}  // namespace

// The half-pixel shift lines texel centres up with pixel centres under Direct3D 9's rules. A 1920
// x 1080 display with a 1440 x 1080 viewport puts left at 240, so x spans 239.5 to 1679.5.
void MovieQuad(const MovieScreen& screen, float uMax, float vMax, ScreenVertex quad[4]) {
  int32_t left, top;
  PictureOrigin(screen, &left, &top);
  float l = static_cast<float>(left) - 0.5f;
  float t = static_cast<float>(top) - 0.5f;
  float r = l + static_cast<float>(screen.fullscreen ? screen.viewportWidth : screen.screenWidth);
  float b = t + static_cast<float>(screen.fullscreen ? screen.viewportHeight : screen.screenHeight);
  quad[0] = {l, t, 0, 1, 0xFFFFFFFF, 0, 0};
  quad[1] = {r, t, 0, 1, 0xFFFFFFFF, uMax, 0};
  quad[2] = {l, b, 0, 1, 0xFFFFFFFF, 0, vMax};
  quad[3] = {r, b, 0, 1, 0xFFFFFFFF, uMax, vMax};
}

VideoPlacement VideoWindowPlacement(const MovieScreen& screen) {
  VideoPlacement placement{};
  PictureOrigin(screen, &placement.left, &placement.top);
  placement.width = screen.fullscreen ? screen.viewportWidth : screen.screenWidth;
  placement.height = screen.fullscreen ? screen.viewportHeight : screen.screenHeight;
  return placement;
}

int32_t DirectShowVolume(float volume) {
  // Full volume 1.0 gives 0, 0.5 gives -5000 and 0.0 gives -10000.
  double level = std::trunc((static_cast<double>(volume) - 1.0) * 10000);
  // The graph refuses anything below silence, which would leave the movie at full volume;
  // NaN is no volume at all.
  if (!(level > kSilentVolume)) return kSilentVolume;
  // Factors above 1 are clamped: 1.5 gives 5000, which is returned as 0.
  return static_cast<int32_t>(std::min(level, 0.0));
}

bool SkipRequested() {
  // Only a release counts, whether of either mouse button or of any listed button on any pad.
  if (gMouse.value[kMouseL] == kButtonReleased || gMouse.value[kMouseR] == kButtonReleased) {
    return true;
  }
  static const InputCode kSkipButtons[] = {kInputA,  kInputB,  kInputX,     kInputY,
                                           kInputL1, kInputR1, kInputStart, kInputBack};
  for (const PadState& pad : gPads) {
    for (InputCode code : kSkipButtons) {
      if (pad.value[code] == kButtonReleased) return true;
    }
  }
  return false;
}
