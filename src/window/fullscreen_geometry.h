// Where the game's picture goes in full screen: the largest rectangle of the game's aspect
// ratio that fits the display, centred.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

struct ViewportSize {
  int32_t width;
  int32_t height;
};

ViewportSize FullscreenViewport(int32_t displayWidth, int32_t displayHeight, int32_t screenWidth,
                                int32_t screenHeight);
// The render target less a one-pixel border (right and bottom exclusive).
RECT FullscreenSourceRect(int32_t screenWidth, int32_t screenHeight);
// The centred destination; one pixel wider or taller than the viewport when the spare width
// or height is odd.
RECT FullscreenDestRect(int32_t displayWidth, int32_t displayHeight, const ViewportSize& viewport);
// Releasing the left button at a client point (lParam of WM_LBUTTONUP) in the display's
// top-right corner leaves full screen.
bool IsTopRightCornerClick(LPARAM point, int32_t displayWidth, int32_t displayHeight);
