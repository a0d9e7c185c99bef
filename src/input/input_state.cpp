/*
 * Storage for the input values shared by the readers and the update.
 */
#include "input/input_state.h"

PadState gPads[4];
MouseState gMouse;
bool gPadConnected[4];
int32_t gKeyboardPad;
int32_t gKeyMap[kKeySlotCount];
