#include "platform/win32/com.h"

namespace {
thread_local int gComInitCount = 0;
}

HRESULT CoInitializeEx(void*, DWORD) { return gComInitCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (gComInitCount > 0) --gComInitCount;
}
