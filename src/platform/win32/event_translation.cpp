/*
 * Turns one SDL event into at most one window message. MessageForEvent picks a helper by event
 * type, and Message stamps each message with the context's window, time and screen cursor.
 * PackPoint packs sizes and points into an LPARAM. Events with no counterpart, and keys or wheel
 * moves that give nothing, become nullopt.
 */
#include "platform/win32/event_translation.h"

#include <algorithm>

namespace {

// Low word x, high word y, each cut to 16 bits; a negative value keeps its two's-complement bits,
// so x = -1 gives 0xFFFF in the low word.
LPARAM PackPoint(int x, int y) {
  return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<WORD>(x)) |
                             static_cast<uint32_t>(static_cast<WORD>(y)) << 16);
}

MSG Message(const EventContext& context, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{context.window, message, wParam, lParam, context.time, context.cursor};
}

std::optional<MSG> WindowEventMessage(const SDL_WindowEvent& event, const EventContext& context) {
  // Packed up front but sent only with maximize and restore; a minimized window reports 0 instead.
  LPARAM size = PackPoint(context.clientWidth, context.clientHeight);
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return Message(context, WM_CLOSE, 0, 0);
    case SDL_WINDOWEVENT_MAXIMIZED:
      return Message(context, WM_SIZE, SIZE_MAXIMIZED, size);
    case SDL_WINDOWEVENT_MINIMIZED:
      return Message(context, WM_SIZE, SIZE_MINIMIZED, 0);
    case SDL_WINDOWEVENT_RESTORED:
      return Message(context, WM_SIZE, SIZE_RESTORED, size);
    case SDL_WINDOWEVENT_EXPOSED:
      return Message(context, WM_PAINT, 0, 0);
    default:
      return std::nullopt;
  }
}

std::optional<MSG> SysCharMessage(const SDL_KeyboardEvent& event, const EventContext& context) {
  int character = SysCharForKey(event.keysym.sym, event.keysym.mod);
  if (character == 0) return std::nullopt;
  // Repeat count 1, the scan code, "Alt held", and whether the key was already down.
  LPARAM flags = 1 | static_cast<LPARAM>(event.keysym.scancode & 0xFF) << 16 | LPARAM{1} << 29 |
                 static_cast<LPARAM>(event.repeat ? 1 : 0) << 30;
  return Message(context, WM_SYSCHAR, static_cast<WPARAM>(character), flags);
}

std::optional<MSG> WheelMessage(const SDL_MouseWheelEvent& event, const EventContext& context) {
  // A flipped wheel reports inverted motion, so it is negated back; a purely horizontal move
  // leaves y at 0 and gives no message.
  int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
  if (notches == 0) return std::nullopt;
  // SDL counts away from the user as positive, as Windows does.
  int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
  // The low word holds the MK_* flags and the high word the delta, clamped to a signed 16-bit
  // value; the point is the cursor on the screen, not in the client area.
  WPARAM wParam = (context.buttonFlags & 0xFFFF) | static_cast<WPARAM>(static_cast<WORD>(delta))
                                                       << 16;
  return Message(context, WM_MOUSEWHEEL, wParam, PackPoint(context.cursor.x, context.cursor.y));
}

}  // namespace

int SysCharForKey(SDL_Keycode key, Uint16 modifiers) {
  // Only Alt alone or with Shift gives a system character; Ctrl or the mode key held gives 0.
  if (!(modifiers & KMOD_ALT) || (modifiers & (KMOD_CTRL | KMOD_MODE))) return 0;
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return 0x0D;
  if (key >= SDLK_a && key <= SDLK_z) {
    // Shift and Caps Lock cancel each other: Alt+Shift+a with Caps Lock on gives 'a', with it off
    // 'A'.
    bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
    return upper ? key - SDLK_a + 'A' : key;
  }
  // Other printable keys: what Shift makes of them depends on the layout, which SDL's key
  // codes do not tell.
  if (key >= 0x20 && key < 0x7F && !(modifiers & KMOD_SHIFT)) return key;
  return 0;
}

std::optional<MSG> MessageForEvent(const SDL_Event& event, const EventContext& context) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return WindowEventMessage(event.window, context);
    case SDL_KEYDOWN:
      return SysCharMessage(event.key, context);
    case SDL_MOUSEBUTTONUP:
      // Only the left button's release is passed on, at the event's window-relative position.
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return Message(context, WM_LBUTTONUP, context.buttonFlags,
                     PackPoint(event.button.x, event.button.y));
    case SDL_MOUSEWHEEL:
      return WheelMessage(event.wheel, context);
    default:
      return std::nullopt;
  }
}

// True for exactly the messages MessageForEvent makes other than WM_SIZE and WM_PAINT.
bool IsUserInputMessage(UINT message) {
  return message == WM_CLOSE || message == WM_SYSCHAR || message == WM_LBUTTONUP ||
         message == WM_MOUSEWHEEL;
}
