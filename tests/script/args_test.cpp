/*
 * Checks how ColorFromNumber turns a script's number into a 32-bit color.
 */
#include "script/args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Worked: -1.0 becomes -1, whose low 32 bits are 0xFFFFFFFF, and 4294967297.9 becomes 4294967297,
// leaving 1. NaN, infinities and 2^63 give 0.
TEST(ColorRule, TruncatesTo64BitsAndKeepsTheLow32) {
  struct Case {
    double value;
    uint32_t color;
  } cases[] = {
      {0.0, 0},
      {4278190335.0, 0xFF0000FFu},
      {-1.0, 0xFFFFFFFFu},
      {4294967296.0, 0},
      {4294967297.9, 1},
      {-0.9, 0},
      {255.99, 255},
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {9223372036854775808.0, 0},
      {-9223372036854775808.0, 0},
      {-9223372036854777856.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorFromNumber(c.value), c.color) << c.value;
}

}  // namespace
