// Loop points from a stream's comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/loop_points.h"

namespace {

// Each row pairs comments with the expected start and length. A key matches only exactly at the
// very start of a comment, and a later duplicate wins. Spaces and a sign after the equals sign are
// read, and trailing text is ignored. A non-number gives 0, and values outside int32 are clamped.
TEST(LoopPoints, ReadFromTheCommentsThatBeginWithTheirKeys) {
  struct Case {
    std::vector<const char*> comments;
    int32_t start, length;
  } cases[] = {
      {{}, 0, 0},
      {{"LOOPSTART=44100", "LOOPLENGTH=88200"}, 44100, 88200},
      {{"LOOPLENGTH=500"}, 0, 500},
      {{"loopstart=7"}, 0, 0},
      {{" LOOPSTART=7"}, 0, 0},
      {{"LOOPSTART=abc"}, 0, 0},
      {{"LOOPSTART=7", "LOOPSTART=9"}, 9, 0},
      {{"LOOPSTART=  -12xyz"}, -12, 0},
      {{"LOOPSTART=+5"}, 5, 0},
      {{"TITLE=x", "LOOPSTART=3", "ARTIST=y"}, 3, 0},
      {{"LOOPSTART=4294967297"}, INT32_MAX, 0},
      {{"LOOPLENGTH=4294967297"}, 0, INT32_MAX},
      {{"LOOPSTART=-99999999999999999999999"}, INT32_MIN, 0},
      {{"LOOPLENGTH=2147483647"}, 0, INT32_MAX},
  };
  for (const Case& c : cases) {
    LoopPoints p = ReadLoopPoints(c.comments.data(), static_cast<int>(c.comments.size()));
    // A failure is labelled with the row's last comment, or "none" for the empty row.
    std::string what = c.comments.empty() ? "none" : c.comments.back();
    EXPECT_EQ(p.start, c.start) << what;
    EXPECT_EQ(p.length, c.length) << what;
  }
}

}  // namespace
