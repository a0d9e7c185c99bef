#include "audio/loop_points.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// As atoi of the platform the games were made on: values beyond the int32 range saturate at
// its limits instead of folding into it.
int32_t AsciiToInt(const char* text) {
  long long value = std::strtoll(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}
}  // namespace

LoopPoints ReadLoopPoints(const char* const* comments, int count) {
  LoopPoints points;
  for (int i = 0; i < count; ++i) {
    const char* comment = comments[i];
    if (comment == nullptr) continue;
    if (std::strncmp(comment, "LOOPLENGTH=", 11) == 0) {
      points.length = AsciiToInt(comment + 11);
    } else if (std::strncmp(comment, "LOOPSTART=", 10) == 0) {
      points.start = AsciiToInt(comment + 10);
    }
  }
  return points;
}
