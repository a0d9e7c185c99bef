/*
 * Name tables that the Input module and the "pad.ini" reader walk in order, and the virtual key
 * behind each keyboard slot. Each name is paired with a code from input_codes.h.
 * KeySlotVirtualKeys is indexed by slot number, so its order follows the slot values, not the
 * order of the names.
 */
#include "input/input_codes.h"

const NamedCode InputNames[20] = {
    {"LX", kInputLX}, {"LY", kInputLY}, {"RX", kInputRX},       {"RY", kInputRY},
    {"DX", kInputDX}, {"DY", kInputDY}, {"VX", kInputVX},       {"VY", kInputVY},
    {"A", kInputA},   {"B", kInputB},   {"X", kInputX},         {"Y", kInputY},
    {"L1", kInputL1}, {"R1", kInputR1}, {"L2", kInputL2},       {"R2", kInputR2},
    {"L3", kInputL3}, {"R3", kInputR3}, {"START", kInputStart}, {"BACK", kInputBack},
};

const NamedCode MouseNames[kMouseValueCount] = {
    {"ML", kMouseL}, {"MR", kMouseR}, {"MM", kMouseM},
    {"MX", kMouseX}, {"MY", kMouseY}, {"MW", kMouseW},
};

// Slots 15 to 23 hold "1" to "9" and slot 24 holds "0", following the keyboard row, so
// KeySlotVirtualKeys[24] is 0x30.
const NamedCode KeySlotNames[36] = {
    {"WASD", 1},    {"CURSOR", 2},  {"TENKEY", 3}, {"HJKL", 4},   {"UHJK", 5},   {"Z", 6},
    {"X", 7},       {"C", 8},       {"V", 9},      {"SPACE", 10}, {"ENTER", 11}, {"ESC", 12},
    {"LSHIFT", 13}, {"RSHIFT", 14}, {"0", 24},     {"1", 15},     {"2", 16},     {"3", 17},
    {"4", 18},      {"5", 19},      {"6", 20},     {"7", 21},     {"8", 22},     {"9", 23},
    {"F1", 25},     {"F2", 26},     {"F3", 27},    {"F4", 28},    {"F5", 29},    {"F6", 30},
    {"F7", 31},     {"F8", 32},     {"F9", 33},    {"F10", 34},   {"F11", 35},   {"F12", 36},
};

// Slots 0 to 5 have no single key: slot 0 is unused and slots 1 to 5 are the groups, which read
// their own keys.
const int32_t KeySlotVirtualKeys[kKeySlotCount] = {
    0,    0,    0,    0,    0,    0,                             // no key, the groups
    0x5A, 0x58, 0x43, 0x56,                                      // Z X C V
    0x20, 0x0D, 0x1B, 0xA0, 0xA1,                                // space, enter, escape, shifts
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30,  // 1 to 9, 0
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B,  // F1 to F12
};
