/*
 * Tests FrameSchedule, which a loop calls with the current time in ms to learn whether a frame is
 * due, and LoopClock, which turns a wrapping 32-bit timer reading into a growing double for that
 * schedule. The schedule keeps its due times on a fixed step grid counted from its start and
 * re-anchors after a frame that came too late. It also counts idle passes to tell the caller when
 * to sleep. The last test chains the two as a loop would.
 */
#include "window/frame_schedule.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameSchedule, FirstFrameFallsDueStrictlyAfterOneStep) {
  FrameSchedule schedule(1000);
  EXPECT_EQ(schedule.Pass(1016), PassKind::Idle);
  // A frame falls due only once the time is strictly past the due time, so a pass at exactly Due()
  // stays idle.
  EXPECT_EQ(schedule.Pass(schedule.Due()), PassKind::Idle) << "due time equal to now";
  // Starting at 1000, one step (about 16.67 ms) puts the due time between 1016 and 1017.
  EXPECT_EQ(schedule.Pass(1017), PassKind::Frame);
}

TEST(FrameSchedule, LateFramesKeepTheGridOrReanchor) {
  struct Row {
    const char* name;
    double late;
    double nextDue;  // relative to the missed due time
  } rows[] = {
      {"1 ms late keeps the grid", 1, kFrameStepMs},
      {"10 ms late keeps the grid", 10, kFrameStepMs},
      {"16.6 ms late keeps the grid", 16.6, kFrameStepMs},
      {"20 ms late re-anchors", 20, 20 + kFrameStepMs},
      {"a whole step late re-anchors", kFrameStepMs, 2 * kFrameStepMs},
      {"100 ms late drops the missed frames", 100, 100 + kFrameStepMs},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FrameSchedule schedule(0);
    double due = schedule.Due();
    ASSERT_EQ(schedule.Pass(due + row.late), PassKind::Frame);
    // Up to 16.6 ms late, the next due time stays one step after the missed one. From a whole step
    // late on, it is one step after the late pass instead.
    EXPECT_DOUBLE_EQ(schedule.Due() - due, row.nextDue);
  }
  FrameSchedule schedule(0);
  schedule.Pass(kFrameStepMs + 10);
  // Keeping the grid, the next frame is due at 2 steps, which is 16.67 - 10 = 6.67 ms after the
  // pass at step + 10.
  EXPECT_NEAR(schedule.Due() - (kFrameStepMs + 10), 6.67, 0.01) << "due 6.67 ms after the frame";
}

TEST(FrameSchedule, OnlyTheFirstTenIdlePassesOfTheRunGoWithoutSleep) {
  FrameSchedule schedule(0);
  for (int pass = 1; pass <= 10; ++pass) EXPECT_EQ(schedule.Pass(0), PassKind::Idle) << pass;
  EXPECT_EQ(schedule.Pass(0), PassKind::IdleWithSleep);
  ASSERT_EQ(schedule.Pass(17), PassKind::Frame);
  // The tenth idle pass came before the frame, so the pass right after the frame already sleeps.
  EXPECT_EQ(schedule.Pass(18), PassKind::IdleWithSleep) << "the count is never reset";
}

TEST(FrameSchedule, SixtyFramesASecond) {
  FrameSchedule schedule(0);
  int frames = 0;
  for (int ms = 0; ms < 1000; ++ms) frames += schedule.Pass(ms) == PassKind::Frame;
  EXPECT_EQ(frames, 59);  // at 17, 34, ..., 984; the 60th is due at 1000
}

TEST(LoopClock, CountsOnThroughTheWrapOfThe31BitTimer) {
  struct Row {
    uint32_t reading;
    double now;
  } rows[] = {
      {0x7FFFFFF0u, 0x7FFFFFF0}, {0x7FFFFFFFu, 0x7FFFFFFF},
      {0x80000004u, 0x80000004},  // the 32-bit value goes on: its low 31 bits wrapped
      {0x00000010u, 0x80000010},  // so does its own wrap
      {0x00000020u, 0x80000020},
  };
  // Each expected value is the previous one moved on by the forward distance within the low 31
  // bits. From 0x80000004 to 0x00000010 that distance is 12, giving 0x80000010.
  LoopClock clock(rows[0].reading);
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(clock.Now(row.reading), row.now) << row.reading;
}

TEST(LoopClock, FramesKeepComingAcrossTheWrap) {
  uint32_t reading = 0x7FFFFF00u;
  LoopClock clock(reading);
  // The clock starts 256 ms before the low 31 bits roll over, so the 1000 ms run crosses it and
  // must still give the 59 frames of the plain run.
  FrameSchedule schedule(clock.Now(reading));
  int frames = 0;
  for (int ms = 0; ms < 1000; ++ms) {
    frames += schedule.Pass(clock.Now(reading + ms)) == PassKind::Frame;
  }
  EXPECT_EQ(frames, 59);
}

}  // namespace
