// A scripted keyboard, mouse, window and four pads for the input code.
#pragma once

#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "input/input_backend.h"
#include "input/input_state.h"

class FakeInputBackend : public InputBackend {
 public:
  std::set<int> keys;     // virtual keys held
  std::set<int> pressed;  // virtual keys that went down since they were last read
  std::set<int> altOnly;  // virtual keys whose presses, held or since, all began with Alt down
  bool swapped = false;
  bool active = true;
  bool foreground = true;
  POINT cursor{0, 0};
  std::vector<POINT> moves;
  PictureGeometry picture{false, 640, 480, 1920, 1080, 0, 0};
  int32_t wheel = 0;
  std::array<bool, 4> attached{};
  std::array<XINPUT_GAMEPAD, 4> pads{};
  struct Vibration {
    DWORD pad;
    WORD left, right;
  };
  std::vector<Vibration> vibrations;

  // A key or button going down, and up, as the system notes them between two reads.
  void Press(int virtualKey) {
    keys.insert(virtualKey);
    pressed.insert(virtualKey);
    altOnly.erase(virtualKey);
  }
  // The same, begun while Alt was down (before any plain press of the key since the last read).
  void PressWithAlt(int virtualKey) {
    if (pressed.count(virtualKey) == 0) altOnly.insert(virtualKey);
    keys.insert(virtualKey);
    pressed.insert(virtualKey);
  }
  void Release(int virtualKey) { keys.erase(virtualKey); }

  KeyReading ReadKey(int virtualKey) override {
    return {keys.count(virtualKey) != 0, pressed.erase(virtualKey) != 0,
            altOnly.count(virtualKey) != 0};
  }
  bool MouseButtonsSwapped() override { return swapped; }
  bool WindowActive() override { return active; }
  bool WindowForeground() override { return foreground; }
  POINT CursorInClient() override { return cursor; }
  void MoveCursorInClient(POINT client) override { moves.push_back(client); }
  PictureGeometry Picture() override { return picture; }
  int32_t TakeWheelDelta() override { return std::exchange(wheel, 0); }
  DWORD GetPadState(DWORD pad, XINPUT_STATE* state) override {
    if (pad >= 4 || !attached[pad]) return ERROR_DEVICE_NOT_CONNECTED;
    *state = XINPUT_STATE{0, pads[pad]};
    return ERROR_SUCCESS;
  }
  DWORD SetPadVibration(DWORD pad, XINPUT_VIBRATION* vibration) override {
    vibrations.push_back({pad, vibration->wLeftMotorSpeed, vibration->wRightMotorSpeed});
    return pad < 4 && attached[pad] ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
  }
};

// Puts a fake in place for one test, with every input value and mapping cleared.
class FakeInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearInputState();
    SetInputBackend(&io);
  }
  void TearDown() override {
    SetInputBackend(nullptr);
    ClearInputState();
  }
  static void ClearInputState() {
    std::memset(gPads, 0, sizeof gPads);
    std::memset(&gMouse, 0, sizeof gMouse);
    std::memset(gPadConnected, 0, sizeof gPadConnected);
    std::memset(gKeyMap, 0, sizeof gKeyMap);
    gKeyboardPad = 0;
  }

  FakeInputBackend io;
};
