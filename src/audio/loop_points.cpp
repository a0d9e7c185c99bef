#include "audio/loop_points.h"

#include <cstdlib>
#include <cstring>

namespace {
// As atoi, without its undefined behaviour on values beyond the int range.
int32_t AsciiToInt(const char* text) {
  return static_cast<int32_t>(std::strtol(text, nullptr, 10));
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
