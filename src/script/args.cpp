/*
 * Narrows script numbers to the fixed-width values bindings take.
 */
#include "script/args.h"

#include <cmath>

int32_t ToInt32(mrb_state* mrb, mrb_int value) {
  if (value < INT32_MIN || value > INT32_MAX) {
    mrb_raise(mrb, E_RANGE_ERROR, "integer out of the 32-bit range");
  }
  return static_cast<int32_t>(value);
}

uint32_t ColorFromNumber(double value) {
  constexpr double kTwo63 = 9223372036854775808.0;
  if (!std::isfinite(value) || value < -kTwo63 || value >= kTwo63) return 0;
  // Casting through int64_t keeps negatives defined: -1.0 becomes 0xFFFFFFFF.
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}
