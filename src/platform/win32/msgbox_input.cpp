/*
 * Keeps what the box's input handlers share between events: the last key pressed, the button under
 * the pointer and the button held, each release being checked against its press.
 */
#include "platform/win32/msgbox_input.h"

#include <utility>

BoxInput::BoxInput(const ButtonSet& set, std::vector<BoxRect> buttons)
    : set_(set), buttons_(std::move(buttons)) {}

void BoxInput::KeyDown(SDL_Keycode key, bool withAlt) {
  // A later press replaces an earlier one, and a press with Alt stores no key, so its release
  // answers nothing.
  pressedKey_ = withAlt ? SDLK_UNKNOWN : key;
}

int BoxInput::KeyUp(SDL_Keycode key) {
  // A key pressed before the box opened is no answer to it.
  if (key != pressedKey_) return 0;
  pressedKey_ = SDLK_UNKNOWN;
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return set_.returnAnswer;
  if (key == SDLK_ESCAPE) return set_.escapeAnswer;
  return 0;
}

void BoxInput::LeftButtonDown(int x, int y) { held_ = ButtonAt(x, y); }

int BoxInput::LeftButtonUp(int x, int y) {
  // The hold ends on any release; pressing on Yes and releasing on No answers nothing.
  const int held = std::exchange(held_, -1);
  if (held < 0 || ButtonAt(x, y) != held) return 0;
  return set_.buttons[held].answer;
}

bool BoxInput::PointerMoved(int x, int y) {
  const int hovered = ButtonAt(x, y);
  if (hovered == hovered_) return false;
  hovered_ = hovered;
  return true;
}

int BoxInput::ButtonAt(int x, int y) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].Contains(x, y)) return static_cast<int>(i);
  }
  return -1;
}
