/*
 * Works out where a message box window goes and moves it once its frame is known. BoxScreen picks
 * the usable bounds of the owner's display, BoxClientPosition centres the whole frame over an area
 * and keeps it on screen, and FramelessBoxPosition does the same with a zero frame before the box
 * is shown. FrameCentring then watches the box's window events and, on the first one after which
 * the borders are known, places it again with the real frame, once only.
 */
#include "platform/win32/msgbox_placement.h"

#include <algorithm>

#include "platform/win32/messages.h"

namespace {

SDL_Rect AreaUnder(SDL_Window* owner, const SDL_Rect& screen) {
  if (owner == nullptr) return screen;
  SDL_Rect area{0, 0, 0, 0};
  SDL_GetWindowPosition(owner, &area.x, &area.y);
  SDL_GetWindowSize(owner, &area.w, &area.h);
  return area;
}

// Centred over `area`, then pushed back onto the screen.
int Centred(int areaStart, int areaLength, int screenStart, int screenLength, int length) {
  const int start = areaStart + (areaLength - length) / 2;
  // The upper bound is raised to screenStart when the box is longer than the screen, so clamp's
  // bounds never cross and such a box starts at the screen's edge. Example: screen 0 to 1920, box
  // 400, area at 1700 with length 400: start 1700 is clamped to 1520.
  return std::clamp(start, screenStart, std::max(screenStart, screenStart + screenLength - length));
}

}  // namespace

SDL_Rect BoxScreen(SDL_Window* owner) {
  // A failed display lookup gives a negative index, which falls back to display 0.
  const int display = owner != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(owner)) : 0;
  SDL_Rect screen{0, 0, 0, 0};
  // When the usable bounds cannot be had, the full bounds of the display are used.
  if (SDL_GetDisplayUsableBounds(display, &screen) != 0) SDL_GetDisplayBounds(display, &screen);
  return screen;
}

SDL_Point BoxClientPosition(const SDL_Rect& area, const SDL_Rect& screen, int width, int height,
                            const FrameExtents& frame) {
  const int frameX = Centred(area.x, area.w, screen.x, screen.w, frame.left + width + frame.right);
  const int frameY = Centred(area.y, area.h, screen.y, screen.h, frame.top + height + frame.bottom);
  // The frame's corner plus its left and top sides gives the client area's corner.
  return SDL_Point{frameX + frame.left, frameY + frame.top};
}

SDL_Point FramelessBoxPosition(SDL_Window* owner, const SDL_Rect& screen, int width, int height) {
  return BoxClientPosition(AreaUnder(owner, screen), screen, width, height, FrameExtents{});
}

FrameCentring::FrameCentring(SDL_Window* box, SDL_Window* owner, const SDL_Rect& screen)
    : box_(box), owner_(owner), screen_(screen) {
  const Uint32 id = SDL_GetWindowID(box);
  AddEventSink(this, [this, id](const SDL_Event& event) {
    // An event before the frame is known leaves centred_ false, so a later event tries again.
    if (!centred_ && event.type == SDL_WINDOWEVENT && event.window.windowID == id) {
      centred_ = Centre();
    }
  });
}

FrameCentring::~FrameCentring() { RemoveEventSink(this); }

bool FrameCentring::Centre() const {
  FrameExtents frame;
  if (SDL_GetWindowBordersSize(box_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
      (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0)) {
    return false;
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(box_, &width, &height);
  const SDL_Point at = BoxClientPosition(AreaUnder(owner_, screen_), screen_, width, height, frame);
  // SDL places a window by its client area, and moves the frame to match once it knows it.
  SDL_SetWindowPosition(box_, at.x, at.y);
  return true;
}
