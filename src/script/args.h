// Argument rules shared by every binding.
#pragma once

#include <mruby.h>

#include <cstdint>

// An Integer argument as 32 bits; RangeError outside (the interpreter's Integers are 64-bit).
int32_t ToInt32(mrb_state* mrb, mrb_int value);

// A colour passed as a number: truncated toward zero to 64 bits, whose low 32 bits are
// 0xAARRGGBB; NaN, infinities and values outside the 64-bit range give 0.
uint32_t ColorFromNumber(double value);
