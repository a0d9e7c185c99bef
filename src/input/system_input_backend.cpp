// The input backend over the system's services and the game window's state.
#include "input/input_backend.h"
#include "platform/win32/cursor.h"
#include "platform/win32/focus.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/window.h"
#include "window/window_handle.h"
#include "window/window_state.h"

namespace {

// Reads straight from Win32, XInput and the window globals, and has no members of its own.
class SystemBackend : public InputBackend {
 public:
  KeyReading ReadKey(int virtualKey) override {
    const SHORT state = GetAsyncKeyState(virtualKey);
    const bool down = (state & 0x8000) != 0;
    const bool pressedWithoutAlt = TakeKeyPressWithoutAlt(virtualKey);
    const bool heldWithoutAlt = down && !LatestKeyPressWithAlt(virtualKey);
    // Bit 0x8000 means the key is down now, and bit 1 means a press came since the last read. The
    // reading is Alt-only unless a press without Alt is taken here, or the key is held by a press
    // that did not begin with Alt.
    return {down, (state & 1) != 0, !pressedWithoutAlt && !heldWithoutAlt};
  }
  bool MouseButtonsSwapped() override { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }
  // Both window checks give false while gHwnd is null, before any handles are compared.
  bool WindowActive() override { return gHwnd && GetActiveWindow() == gHwnd; }
  bool WindowForeground() override { return gHwnd && GetForegroundWindow() == gHwnd; }
  POINT CursorInClient() override {
    POINT point{0, 0};
    GetCursorPos(&point);
    ScreenToClient(gHwnd, &point);
    return point;
  }
  void MoveCursorInClient(POINT client) override {
    ClientToScreen(gHwnd, &client);
    SetCursorPos(client.x, client.y);
  }
  PictureGeometry Picture() override {
    return {gFullscreen,    gScreenWidth,   gScreenHeight,  gDisplayWidth,
            gDisplayHeight, gViewportWidth, gViewportHeight};
  }
  // Hands the stored delta out once: the next call gives 0 unless gWheelDelta is set again in
  // between.
  int32_t TakeWheelDelta() override {
    const int32_t delta = gWheelDelta;
    gWheelDelta = 0;
    return delta;
  }
  DWORD GetPadState(DWORD pad, XINPUT_STATE* state) override { return XInputGetState(pad, state); }
  DWORD SetPadVibration(DWORD pad, XINPUT_VIBRATION* vibration) override {
    return XInputSetState(pad, vibration);
  }
};

}  // namespace

// Created on the first call, and that same object is returned by every later call.
InputBackend& SystemInputBackend() {
  // Never destroyed: nothing may close the pads under the exit sequence.
  static SystemBackend* backend = new SystemBackend;
  return *backend;
}
