// Where a message box goes: its whole frame centred over its owner's client area, or over the
// screen when it has no owner, and never off the screen. A window manager puts the frame where
// the client area was asked for and tells the frame's size only once the box is shown, so the
// box is placed as if it had no frame and moved once the frame is known.
#pragma once

#include <SDL.h>

// The thickness of each side of the frame a window manager puts around a window.
struct FrameExtents {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The part of the screen a box over `owner` (null: no owner) keeps to.
SDL_Rect BoxScreen(SDL_Window* owner);

// Where a client area of that size goes, in that frame, to centre the frame over `area`
// within `screen`.
SDL_Point BoxClientPosition(const SDL_Rect& area, const SDL_Rect& screen, int width, int height,
                            const FrameExtents& frame);

// Where the box goes before its frame is known.
SDL_Point FramelessBoxPosition(SDL_Window* owner, const SDL_Rect& screen, int width, int height);

// While it lives, moves the box once so that its frame is centred, as soon as the window manager
// tells the frame (through the box's first window events). With no window manager it never
// does, and the box is centred already.
class FrameCentring {
 public:
  FrameCentring(SDL_Window* box, SDL_Window* owner, const SDL_Rect& screen);
  ~FrameCentring();
  FrameCentring(const FrameCentring&) = delete;
  FrameCentring& operator=(const FrameCentring&) = delete;

 private:
  // Whether the frame was known, and the box moved.
  bool Centre() const;

  SDL_Window* const box_;
  SDL_Window* const owner_;
  const SDL_Rect screen_;
  bool centred_ = false;
};
