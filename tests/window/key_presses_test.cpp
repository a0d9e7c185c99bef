#include "platform/win32/key_presses.h"

#include <gtest/gtest.h>

#include "platform/win32/keyboard.h"

namespace {

// The first read after a press sees it, even once let go; the next read does not.
TEST(KeyPresses, APressShowsAtTheNextReadOfItsKeyOnly) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_RIGHT;
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  NoteKeyPresses(down);
  NoteKeyPresses(up);
  EXPECT_FALSE(TakeKeyPress(VK_LBUTTON));
  EXPECT_TRUE(TakeKeyPress(VK_RBUTTON));
  EXPECT_FALSE(TakeKeyPress(VK_RBUTTON));
  NoteKeyPresses(down);
  NoteKeyPresses(down);
  EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON) & 1, 1);
  EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON) & 1, 0);
}

}  // namespace
