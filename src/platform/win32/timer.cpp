#include "platform/win32/timer.h"

#include <time.h>

#include <algorithm>
#include <cstdint>

#include "platform/win32/main_thread.h"

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
constexpr int64_t kSliceNanoseconds = 10000000;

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

// Slept in slices, so that the main thread takes over a fatal error from another thread
// within one slice.
void Sleep(DWORD milliseconds) {
  if (static_cast<int32_t>(milliseconds) <= 0) return;
  int64_t deadline = NowNanoseconds() + int64_t{milliseconds} * 1000000;
  for (int64_t now = NowNanoseconds(); now < deadline; now = NowNanoseconds()) {
    RunHandedOffJob();
    int64_t until = std::min(deadline, now + kSliceNanoseconds);
    timespec slice{static_cast<time_t>(until / 1000000000), static_cast<long>(until % 1000000000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &slice, nullptr);
  }
}
