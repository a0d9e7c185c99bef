/*
 * Checks the timer functions against the system. timeGetTime must read CLOCK_MONOTONIC in
 * milliseconds. The caps and periods must keep to their limits. Sleep must wait at least its
 * count, and must return for a count of zero or one that wraps to a huge unsigned value.
 */
#include "platform/win32/timer.h"

#include <gtest/gtest.h>
#include <time.h>

namespace {

DWORD MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

TEST(Timer, TimeIsTheMonotonicClockInMilliseconds) {
  DWORD before = MonotonicMs();
  DWORD reading = timeGetTime();
  DWORD after = MonotonicMs();
  // The differences are unsigned and taken from before, so reading must lie between before and
  // after even if the 32-bit count wraps between the calls.
  EXPECT_LE(reading - before, after - before);
}

TEST(Timer, CapsAllowOneMillisecond) {
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_GE(caps.wPeriodMax, caps.wPeriodMin);
  // A size one byte short of TIMECAPS is refused, and so is a null pointer.
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps - 1), TIMERR_NOCANDO);
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
}

TEST(Timer, PeriodsOutsideTheCapsAreRefused) {
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
  EXPECT_EQ(timeEndPeriod(0), TIMERR_NOCANDO);
}

TEST(Timer, SleepWaitsAtLeastItsCount) {
  DWORD before = timeGetTime();
  Sleep(3);
  EXPECT_GE(timeGetTime() - before, 3u);
}

// A negative count handed through the unsigned parameter must not mean "for ever": the test
// would not end if it did.
TEST(Timer, ZeroAndNegativeSleepsReturn) {
  Sleep(0);
  Sleep(static_cast<DWORD>(-1));
  Sleep(static_cast<DWORD>(-1000));
  Sleep(0x80000000u);
  SUCCEED();
}

}  // namespace
