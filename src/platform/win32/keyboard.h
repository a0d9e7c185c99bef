// The keyboard and mouse buttons as virtual keys.
#pragma once

#include "platform/win32/types.h"

using SHORT = int16_t;

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_F1 = 0x70;
constexpr int VK_F12 = 0x7B;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;

// Virtual keys are numbered 0 to 255.
constexpr int kVirtualKeyCount = 256;

// The high bit (the result is negative) while the key is down; the low bit when it went down
// since the previous call for it, even if it was let go since. Letters 'A'..'Z' and digits
// '0'..'9' follow the keyboard layout; the keypad reads as Windows reports it: VK_NUMPAD* with
// NumLock on, the cursor keys with it off.
SHORT GetAsyncKeyState(int virtualKey);

// What GetAsyncKeyState cannot tell and a key message's context code does: whether Alt (either
// key) was down when a press began. Alt+Enter is the window's command, not the game's Enter,
// even when Alt is let go first or both are let go before the next read.
// Whether the key's latest press began while Alt was down.
bool LatestKeyPressWithAlt(int virtualKey);
// Whether the key went down without Alt since the previous call for it; forgets those presses.
bool TakeKeyPressWithoutAlt(int virtualKey);
