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

// Whether Alt was down is kept with each press: the latest one's, and whether any since the
// previous read began without it.
TEST(KeyPresses, APressKeepsWhetherAltWasDownWhenItBegan) {
  auto enterDown = [](Uint16 modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = modifiers;
    NoteKeyPresses(event);
  };
  enterDown(KMOD_LALT);
  EXPECT_TRUE(LatestKeyPressWithAlt(VK_RETURN));
  EXPECT_FALSE(TakeKeyPressWithoutAlt(VK_RETURN));
  enterDown(KMOD_NONE);
  enterDown(KMOD_RALT);
  EXPECT_TRUE(LatestKeyPressWithAlt(VK_RETURN));
  EXPECT_TRUE(TakeKeyPressWithoutAlt(VK_RETURN));
  EXPECT_FALSE(TakeKeyPressWithoutAlt(VK_RETURN));
  enterDown(KMOD_SHIFT);
  EXPECT_FALSE(LatestKeyPressWithAlt(VK_RETURN));
  EXPECT_TRUE(TakeKeyPressWithoutAlt(VK_RETURN));
  EXPECT_TRUE(TakeKeyPress(VK_RETURN));
}

}  // namespace
