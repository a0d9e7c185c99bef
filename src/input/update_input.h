// Advancing pads, keyboard and mouse by one update, at every frame start and on every pass of
// the movie players. Main thread only.
#pragma once

#include <cstdint>

#include "input/update_keys.h"
#include "platform/win32/types.h"

// The button state machine: a press shows as held at once, a release as one update of
// "released", then up.
int32_t NextButtonState(int32_t state, bool down);

// Writes a direction group's keys into the pad as the mapped code wants (left stick for LX,
// right stick for RX, d-pad for DX) and tells whether any of its keys is down; any other code
// writes nothing and gives false.
bool ReadKeyGroup(const UpdateKeys& keys, int32_t pad, int up, int left, int down, int right,
                  int32_t code);
// The same for the numeric keypad, whose corner keys count for both of their directions.
bool ReadTenKeyGroup(const UpdateKeys& keys, int32_t pad, int32_t code);

void UpdateInput();
