// The input values of the current update, read by scripts and by the movie players.
#pragma once

#include <cstdint>

#include "input/input_codes.h"

struct PadState {
  int32_t value[31];  // by InputCode; 0, 7, 8 and 21 to 30 are never written
};

struct MouseState {
  int32_t value[kMouseValueCount];  // by MouseCode
};

extern PadState gPads[4];
extern MouseState gMouse;

// Fixed by LoadPadConfig for the rest of the run.
extern bool gPadConnected[4];           // answered at start-up, and so polled at every update
extern int32_t gKeyboardPad;            // the pad the keyboard drives; none outside 0..3
extern int32_t gKeyMap[kKeySlotCount];  // slot to InputCode, 0 unmapped
