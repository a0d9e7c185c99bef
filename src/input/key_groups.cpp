/*
 * Turns a direction group's four keys into one pad's stick or d-pad values, for a group mapped to
 * LX, RX or DX. Both readers refuse any other code before reading a single key.
 */
#include <initializer_list>

#include "input/input_state.h"
#include "input/update_input.h"

namespace {

constexpr int kNumpad1 = 0x61;

struct Directions {
  int32_t up, left, down, right;  // 1 while held
};

bool WriteGroup(int32_t pad, Directions keys, int32_t code) {
  int32_t* value = gPads[pad].value;
  switch (code) {
    case kInputLX:
    case kInputRX:
      // Full deflection each way: right alone gives 32767, left alone -32768, and both together
      // -1.
      value[code] = 32767 * keys.right - 32768 * keys.left;
      // code + 1 is the matching Y axis, positive upward like a stick.
      value[code + 1] = 32767 * keys.up - 32768 * keys.down;
      break;
    case kInputDX:
      value[kInputDX] = keys.right - keys.left;
      // D-pad Y is positive downward, unlike the sticks.
      value[kInputDY] = keys.down - keys.up;
      break;
    default:
      return false;
  }
  return keys.up || keys.left || keys.down || keys.right;
}

bool CodeDrivesGroup(int32_t code) {
  return code == kInputLX || code == kInputRX || code == kInputDX;
}

}  // namespace

bool ReadKeyGroup(const UpdateKeys& keys, int32_t pad, int up, int left, int down, int right,
                  int32_t code) {
  if (!CodeDrivesGroup(code)) return false;
  return WriteGroup(
      pad, {keys.Pressed(up), keys.Pressed(left), keys.Pressed(down), keys.Pressed(right)}, code);
}

bool ReadTenKeyGroup(const UpdateKeys& keys, int32_t pad, int32_t code) {
  if (!CodeDrivesGroup(code)) return false;
  bool key[10] = {};
  // The keypad digits follow each other from 0x61, so digit 7 reads 0x67; 5 and 0 are not read.
  for (int digit : {1, 2, 3, 4, 6, 7, 8, 9}) key[digit] = keys.Pressed(kNumpad1 + digit - 1);
  const Directions directions{key[7] || key[8] || key[9], key[7] || key[4] || key[1],
                              key[1] || key[2] || key[3], key[3] || key[6] || key[9]};
  return WriteGroup(pad, directions, code);
}
