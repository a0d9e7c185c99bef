// The numbers scripts and "pad.ini" use for pad inputs, mouse values and keyboard slots.
#pragma once

#include <cstdint>

// Indexes of a PadState: the names of "pad.ini" and of the Input module's constants.
enum InputCode : int32_t {
  kInputLX = 1,
  kInputLY = 2,
  kInputRX = 3,
  kInputRY = 4,
  kInputDX = 5,
  kInputDY = 6,
  kInputVX = 7,  // computed when read, never stored
  kInputVY = 8,
  kInputL2 = 9,  // triggers, 0..255
  kInputR2 = 10,
  kInputA = 11,  // 11..20: button states
  kInputB = 12,
  kInputX = 13,
  kInputY = 14,
  kInputL1 = 15,
  kInputR1 = 16,
  kInputL3 = 17,
  kInputR3 = 18,
  kInputStart = 19,
  kInputBack = 20,
};
constexpr int32_t kFirstButton = kInputA;
constexpr int32_t kLastButton = kInputBack;
constexpr int kButtonCount = kLastButton - kFirstButton + 1;

// Indexes of the MouseState.
enum MouseCode : int32_t {
  kMouseL = 0,  // button states
  kMouseR = 1,
  kMouseM = 2,
  kMouseX = 3,  // game coordinates
  kMouseY = 4,
  kMouseW = 5,  // wheel: -1 away from the user, +1 towards, 0 none
};
constexpr int kMouseValueCount = 6;

// Button states of pads and mouse.
constexpr int32_t kButtonUp = 0;
constexpr int32_t kButtonHeld = 1;
constexpr int32_t kButtonReleased = 2;  // for exactly one update after being held

// Keyboard slots of "pad.ini": 1 to 5 are direction groups, 6 to 36 single keys.
enum KeySlot : int32_t {
  kSlotWasd = 1,
  kSlotCursor = 2,
  kSlotTenKey = 3,
  kSlotHjkl = 4,
  kSlotUhjk = 5,
  kFirstSingleKeySlot = 6,
  kSlotEnter = 11,
  kLastSlot = 36,
};
constexpr int kKeySlotCount = kLastSlot + 1;

struct NamedCode {
  const char* name;
  int32_t code;
};

// In the order of the Input module's constants.
extern const NamedCode InputNames[20];
extern const NamedCode MouseNames[kMouseValueCount];
// "pad.ini" entries in the order they are read, with their slots ("0" comes before "1").
extern const NamedCode KeySlotNames[36];
// The virtual key of each single-key slot; 0 for slots 0 to 5.
extern const int32_t KeySlotVirtualKeys[kKeySlotCount];
