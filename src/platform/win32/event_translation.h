// SDL events as the window messages a window procedure sees: pure, so the rules can be
// checked without a display.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/win32/messages.h"

// What the translation needs beyond the event itself.
struct EventContext {
  HWND window;      // the window the event belongs to
  POINT cursor;     // the cursor on the screen
  int clientWidth;  // the window's client size
  int clientHeight;
  WPARAM buttonFlags;  // MK_* of the keys and mouse buttons held
  DWORD time;
};

constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// The character a key gives together with Alt (WM_SYSCHAR), 0 for none. Letters follow Shift
// and Caps Lock; Enter of either block gives 0x0D. Alt with Ctrl (AltGr) types characters
// rather than commands, as on Windows.
int SysCharForKey(SDL_Keycode key, Uint16 modifiers);

// The message an event becomes, if any. WM_PAINT stands for "the window must be repainted";
// the queue hands it out once nothing else is waiting.
std::optional<MSG> MessageForEvent(const SDL_Event& event, const EventContext& context);

// Whether a message comes from the user (keyboard, mouse, the close button): a disabled
// window does not get these.
bool IsUserInputMessage(UINT message);
