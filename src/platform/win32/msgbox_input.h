// What the keyboard and the mouse do to a message box, as in SDL's own box: a key answers
// when it is released after being pressed in the box (Enter or the keypad's Enter give the
// Enter answer, Escape the Escape answer), unless Alt was down when the press began (Alt+Enter
// is the window's screen-mode switch, even when Alt is let go first); a button answers when the
// left mouse button is pressed and released on it; the pointer lights up the button under it.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/win32/msgbox_buttons.h"
#include "platform/win32/msgbox_layout.h"

class BoxInput {
 public:
  // `buttons` are the places of the set's buttons, in its order.
  BoxInput(const ButtonSet& set, std::vector<BoxRect> buttons);

  void KeyDown(SDL_Keycode key, bool withAlt);
  void LeftButtonDown(int x, int y);
  // The answer given, or 0.
  int KeyUp(SDL_Keycode key);
  int LeftButtonUp(int x, int y);
  // True when the look of the buttons changes.
  bool PointerMoved(int x, int y);

  // Button indexes, -1 for none: the one under the pointer, the one held down.
  int Hovered() const { return hovered_; }
  int Held() const { return held_; }

 private:
  int ButtonAt(int x, int y) const;

  const ButtonSet& set_;
  std::vector<BoxRect> buttons_;
  SDL_Keycode pressedKey_ = SDLK_UNKNOWN;
  int hovered_ = -1;
  int held_ = -1;
};
