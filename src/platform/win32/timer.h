// The multimedia timer and sleeping. The clock is the system's monotonic clock in
// milliseconds, so it counts from boot and wraps as a 32-bit value does.
#pragma once

#include "platform/win32/types.h"

using MMRESULT = UINT;

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};

DWORD timeGetTime();
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
// Counts from 0x80000000 up are negative numbers passed through a DWORD: like 0, they return
// at once rather than meaning "for ever".
void Sleep(DWORD milliseconds);
