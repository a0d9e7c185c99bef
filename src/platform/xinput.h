// XInput: up to four game pads, slots 0 to 3, read and vibrated by slot number.
#pragma once

#include "platform/win32/kernel.h"
#include "platform/win32/types.h"

using SHORT = int16_t;

constexpr DWORD XUSER_MAX_COUNT = 4;

constexpr DWORD ERROR_BAD_ARGUMENTS = 160;
constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;

constexpr WORD XINPUT_GAMEPAD_DPAD_UP = 0x0001;
constexpr WORD XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
constexpr WORD XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
constexpr WORD XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
constexpr WORD XINPUT_GAMEPAD_START = 0x0010;
constexpr WORD XINPUT_GAMEPAD_BACK = 0x0020;
constexpr WORD XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
constexpr WORD XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
constexpr WORD XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
constexpr WORD XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
constexpr WORD XINPUT_GAMEPAD_A = 0x1000;
constexpr WORD XINPUT_GAMEPAD_B = 0x2000;
constexpr WORD XINPUT_GAMEPAD_X = 0x4000;
constexpr WORD XINPUT_GAMEPAD_Y = 0x8000;

constexpr SHORT XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE = 7849;
constexpr SHORT XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE = 8689;

struct XINPUT_GAMEPAD {
  WORD wButtons;
  BYTE bLeftTrigger;   // 0..255
  BYTE bRightTrigger;  // 0..255
  SHORT sThumbLX;      // right positive
  SHORT sThumbLY;      // up positive
  SHORT sThumbRX;
  SHORT sThumbRY;
};

struct XINPUT_STATE {
  DWORD dwPacketNumber;  // changes whenever the pad's values change
  XINPUT_GAMEPAD Gamepad;
};

struct XINPUT_VIBRATION {
  WORD wLeftMotorSpeed;   // the low-frequency motor
  WORD wRightMotorSpeed;  // the high-frequency motor
};

// ERROR_SUCCESS, or ERROR_DEVICE_NOT_CONNECTED when no pad occupies the slot.
DWORD XInputGetState(DWORD userIndex, XINPUT_STATE* state);
// The speeds hold until the next call for that slot changes them.
DWORD XInputSetState(DWORD userIndex, XINPUT_VIBRATION* vibration);

// Starts the pad service: the XInput calls start it themselves on first use, and the host may
// start it earlier so that pads are known before anything reads them. Idempotent.
void InitXInput();
// Stops the pad service and forgets every slot; a later XInput call starts it afresh.
void ShutdownXInput();
