// Loop points of a sound, from its comments "LOOPSTART=" and "LOOPLENGTH=" (sample frames).
#pragma once

#include <cstdint>

struct LoopPoints {
  int32_t start = 0;
  int32_t length = 0;  // 0 or less: the stream has no loop end
};

// Each comment is read in order; a key counts only at the very start of a comment, in
// upper case, and a later comment overrides an earlier one. Values are read as atoi does,
// saturating at the int32 limits.
LoopPoints ReadLoopPoints(const char* const* comments, int count);
