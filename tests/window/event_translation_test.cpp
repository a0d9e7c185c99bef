/*
 * Tests the translation of SDL events into Win32 messages. MessageForEvent takes one event and an
 * EventContext holding the window, cursor point, client size, modifier keys and time, and returns
 * a MSG or nothing. SysCharForKey gives the character Alt plus a key produces, or 0.
 * IsUserInputMessage separates input from system messages. Every message produced carries the
 * context's window and time.
 */
#include "platform/win32/event_translation.h"

#include <gtest/gtest.h>

namespace {

// The handle is only compared, never used as a window.
const HWND kWindow = reinterpret_cast<HWND>(0x1230);
// The context gives cursor (700, 400), a 640 x 480 client, Shift held and time 1234.
const EventContext kContext{kWindow, POINT{700, 400}, 640, 480, MK_SHIFT, 1234};

SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  return event;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  // The scan code is the same for every key; the rows vary only the key symbol and the modifiers.
  event.key.keysym.scancode = SDL_SCANCODE_L;
  return event;
}

SDL_Event ButtonUp(Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event Wheel(int y, Uint32 direction) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = y;
  event.wheel.direction = direction;
  return event;
}

struct Row {
  const char* name;
  SDL_Event event;
  bool produces;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

TEST(EventTranslation, EventsBecomeTheMessagesOfTheWindowProcedure) {
  // Width goes in the low word of lParam and height in the high word.
  const LPARAM size = 640 | 480 << 16;
  // A button-up packs the event's own point, with -2 stored as the 16-bit 0xFFFE. The wheel's
  // lParam takes the context's cursor point instead. Each wheel notch is 120, stored in the high
  // word of wParam, and a flipped direction inverts the sign, so -1 becomes 0xFF88. Minimising
  // sends a zero size. Moves, right-button releases and sideways wheels produce no message.
  const Row rows[] = {
      {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), true, WM_CLOSE, 0, 0},
      {"maximised", WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), true, WM_SIZE, SIZE_MAXIMIZED, size},
      {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true, WM_SIZE, SIZE_MINIMIZED, 0},
      {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), true, WM_SIZE, SIZE_RESTORED, size},
      {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), true, WM_PAINT, 0, 0},
      {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED), false, 0, 0, 0},
      {"left button up", ButtonUp(SDL_BUTTON_LEFT, 1729, 107), true, WM_LBUTTONUP, MK_SHIFT,
       1729 | 107 << 16},
      {"left button up left of the window", ButtonUp(SDL_BUTTON_LEFT, -2, 5), true, WM_LBUTTONUP,
       MK_SHIFT, 0xFFFE | 5 << 16},
      {"right button up", ButtonUp(SDL_BUTTON_RIGHT, 10, 10), false, 0, 0, 0},
      {"wheel away from the user", Wheel(1, SDL_MOUSEWHEEL_NORMAL), true, WM_MOUSEWHEEL,
       MK_SHIFT | WPARAM{120} << 16, 700 | 400 << 16},
      {"wheel towards the user", Wheel(-1, SDL_MOUSEWHEEL_NORMAL), true, WM_MOUSEWHEEL,
       MK_SHIFT | WPARAM{0xFF88} << 16, 700 | 400 << 16},
      {"flipped wheel away from the user", Wheel(-1, SDL_MOUSEWHEEL_FLIPPED), true, WM_MOUSEWHEEL,
       MK_SHIFT | WPARAM{120} << 16, 700 | 400 << 16},
      {"sideways wheel", Wheel(0, SDL_MOUSEWHEEL_NORMAL), false, 0, 0, 0},
      {"key without Alt", KeyDown(SDLK_l, KMOD_NONE), false, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<MSG> message = MessageForEvent(row.event, kContext);
    ASSERT_EQ(message.has_value(), row.produces);
    if (!row.produces) continue;
    EXPECT_EQ(message->hwnd, kWindow);
    EXPECT_EQ(message->message, row.message);
    EXPECT_EQ(message->wParam, row.wParam);
    EXPECT_EQ(message->lParam, row.lParam);
    EXPECT_EQ(message->time, 1234u);
  }
}

// GET_WHEEL_DELTA_WPARAM sign-extends the high word, so 0xFF88 reads back as -120 and two notches
// as 240.
TEST(EventTranslation, WheelDeltaReadsBackSigned) {
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MessageForEvent(Wheel(-1, 0), kContext)->wParam), -120);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MessageForEvent(Wheel(2, 0), kContext)->wParam), 240);
}

// Shift or Caps Lock gives an upper-case letter, and both together give lower case. Either Enter
// key gives 0x0D, with or without Shift. A digit gives no character with Shift. Ctrl, the mode
// key, no Alt, F4 and Escape each give 0. A message is made exactly when the character is not 0.
TEST(EventTranslation, AltCharacters) {
  struct CharRow {
    SDL_Keycode key;
    Uint16 modifiers;
    int character;
  } rows[] = {
      {SDLK_l, KMOD_LALT, 'l'},
      {SDLK_l, KMOD_RALT, 'l'},
      {SDLK_l, KMOD_LALT | KMOD_LSHIFT, 'L'},
      {SDLK_l, KMOD_LALT | KMOD_CAPS, 'L'},
      {SDLK_l, KMOD_LALT | KMOD_CAPS | KMOD_RSHIFT, 'l'},
      {SDLK_RETURN, KMOD_LALT, 0x0D},
      {SDLK_KP_ENTER, KMOD_RALT, 0x0D},
      {SDLK_RETURN, KMOD_LALT | KMOD_LSHIFT, 0x0D},
      {SDLK_1, KMOD_LALT, '1'},
      {SDLK_1, KMOD_LALT | KMOD_LSHIFT, 0},
      {SDLK_l, KMOD_LALT | KMOD_LCTRL, 0},
      {SDLK_l, KMOD_LALT | KMOD_MODE, 0},
      {SDLK_l, KMOD_LSHIFT, 0},
      {SDLK_RETURN, KMOD_NONE, 0},
      {SDLK_F4, KMOD_LALT, 0},
      {SDLK_ESCAPE, KMOD_LALT, 0},
  };
  for (const CharRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "key " << row.key << " modifiers " << row.modifiers);
    EXPECT_EQ(SysCharForKey(row.key, row.modifiers), row.character);
    std::optional<MSG> message = MessageForEvent(KeyDown(row.key, row.modifiers), kContext);
    ASSERT_EQ(message.has_value(), row.character != 0);
    if (!message) continue;
    EXPECT_EQ(message->message, WM_SYSCHAR);
    EXPECT_EQ(message->wParam, static_cast<WPARAM>(row.character));
    // Bit 29 of lParam is the context code, set because Alt is held.
    EXPECT_TRUE(message->lParam & (LPARAM{1} << 29));  // Alt held
  }
}

// Close, character, click and wheel count as user input; paint, size, destroy and quit do not.
TEST(EventTranslation, UserInputIsWhatADisabledWindowMisses) {
  for (UINT message : {WM_CLOSE, WM_SYSCHAR, WM_LBUTTONUP, WM_MOUSEWHEEL}) {
    EXPECT_TRUE(IsUserInputMessage(message)) << message;
  }
  for (UINT message : {WM_PAINT, WM_SIZE, WM_DESTROY, WM_QUIT}) {
    EXPECT_FALSE(IsUserInputMessage(message)) << message;
  }
}

}  // namespace
