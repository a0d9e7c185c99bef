// What the input code reads from the system and the game window: keys, pads, the cursor,
// focus, the picture's geometry and the wheel. The system's backend calls the Win32 and
// XInput services; tests put a scripted one in its place.
#pragma once

#include <cstdint>

#include "platform/win32/keyboard.h"
#include "platform/win32/types.h"
#include "platform/xinput.h"

// Where the game picture lies in the window's client area.
struct PictureGeometry {
  bool fullscreen;
  int32_t screenWidth, screenHeight;      // the game's size
  int32_t displayWidth, displayHeight;    // the desktop's size
  int32_t viewportWidth, viewportHeight;  // the letterboxed picture in full screen
};

// GetAsyncKeyState's two bits, and how the presses they show began.
struct KeyReading {
  bool down;
  bool pressedSinceLastRead;  // even if let go since
  // Every press that makes the key down, or pressed since, began while Alt was down.
  bool onlyPressedWithAlt = false;
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;

  virtual KeyReading ReadKey(int virtualKey) = 0;
  // GetSystemMetrics(SM_SWAPBUTTON) is non-zero.
  virtual bool MouseButtonsSwapped() = 0;
  // The game window is the active window, or the foreground window; false while it does not
  // exist.
  virtual bool WindowActive() = 0;
  virtual bool WindowForeground() = 0;
  // The cursor in the game window's client coordinates, and moving it there.
  virtual POINT CursorInClient() = 0;
  virtual void MoveCursorInClient(POINT client) = 0;
  virtual PictureGeometry Picture() = 0;
  // The direction of the last wheel notch since the previous call (0 none); clears it.
  virtual int32_t TakeWheelDelta() = 0;
  virtual DWORD GetPadState(DWORD pad, XINPUT_STATE* state) = 0;
  virtual DWORD SetPadVibration(DWORD pad, XINPUT_VIBRATION* vibration) = 0;
};

// The backend over the Win32 and XInput services.
InputBackend& SystemInputBackend();
// The system's backend unless another has been put in its place.
InputBackend& CurrentInputBackend();
// Null puts the system's backend back.
void SetInputBackend(InputBackend* backend);
