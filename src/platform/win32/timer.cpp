#include "platform/win32/timer.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

int64_t NowNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

bool PeriodSupported(UINT period) { return period >= kPeriodMin && period <= kPeriodMax; }

}  // namespace

DWORD timeGetTime() { return static_cast<DWORD>(NowNanoseconds() / 1000000); }

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
  if (caps == nullptr || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = kPeriodMin;
  caps->wPeriodMax = kPeriodMax;
  return TIMERR_NOERROR;
}

// The system's timers already resolve to well under a millisecond: a period only has to be
// one the caps allow.
MMRESULT timeBeginPeriod(UINT period) {
  return PeriodSupported(period) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT period) {
  return PeriodSupported(period) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

void Sleep(DWORD milliseconds) {
  if (static_cast<int32_t>(milliseconds) <= 0) return;
  int64_t deadline = NowNanoseconds() + int64_t{milliseconds} * 1000000;
  timespec until{static_cast<time_t>(deadline / 1000000000),
                 static_cast<long>(deadline % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}
