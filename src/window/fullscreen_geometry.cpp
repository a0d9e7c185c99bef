/*
 * Computes the full-screen placement. The viewport is first fitted to the display's width, then to
 * its height when that fit is too tall. The source and destination rectangles feed StretchRect in
 * BlitFrameToBackBuffer.
 */
#include "window/fullscreen_geometry.h"

#include <cmath>

namespace {

// a × b ÷ c in double precision, the product first, truncated toward zero. A game size of 0
// gives no finite quotient: such a picture has no size.
int32_t ScaledSide(int32_t a, int32_t b, int32_t c) {
  double value = static_cast<double>(a) * b / c;
  // Values at or beyond the int32 range also give 0, so the conversion below always fits.
  if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

ViewportSize FullscreenViewport(int32_t displayWidth, int32_t displayHeight, int32_t screenWidth,
                                int32_t screenHeight) {
  // For a 1920×1080 display and a 640×480 game, 1920·480/640 = 1440 rows do not fit. The height
  // then becomes 1080 and the width 1080·640/480 = 1440.
  ViewportSize viewport{displayWidth, ScaledSide(displayWidth, screenHeight, screenWidth)};
  if (viewport.height >= displayHeight) {
    viewport.height = displayHeight;
    viewport.width = ScaledSide(displayHeight, screenWidth, screenHeight);
  }
  return viewport;
}

RECT FullscreenSourceRect(int32_t screenWidth, int32_t screenHeight) {
  // For 640×480 this copies 638×478 pixels starting at (1, 1).
  return RECT{1, 1, screenWidth - 1, screenHeight - 1};
}

RECT FullscreenDestRect(int32_t displayWidth, int32_t displayHeight, const ViewportSize& viewport) {
  int32_t left = (displayWidth - viewport.width) / 2;
  int32_t top = (displayHeight - viewport.height) / 2;
  return RECT{left, top, displayWidth - left, displayHeight - top};
}

bool IsTopRightCornerClick(LPARAM point, int32_t displayWidth, int32_t displayHeight) {
  // The coordinates are read as unsigned 16-bit words, so a negative x or y becomes a large value.
  uint32_t x = static_cast<uint32_t>(point) & 0xFFFF;
  uint32_t y = (static_cast<uint32_t>(point) >> 16) & 0xFFFF;
  // On a 1920×1080 display, the point must have y below 108 and x above 1728.
  return displayHeight * 0.1 > y && x > displayWidth * 0.9;
}
