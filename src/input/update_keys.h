// The keyboard and the mouse buttons as one input update sees them. Every virtual key is read
// once, at the update's start: a press let go since the previous update still counts, held for
// this update alone, and no press is left over to show in a later one.
#pragma once

#include <bitset>

#include "input/input_backend.h"

class UpdateKeys {
 public:
  explicit UpdateKeys(InputBackend& io);

  // Down, or pressed and let go since the previous update.
  bool Pressed(int virtualKey) const { return pressed_[virtualKey]; }
  // The same, by a press that began without Alt.
  bool PressedWithoutAlt(int virtualKey) const { return pressedWithoutAlt_[virtualKey]; }

 private:
  std::bitset<kVirtualKeyCount> pressed_;
  std::bitset<kVirtualKeyCount> pressedWithoutAlt_;
};
