// Critical sections: recursive locks, as Windows' are, owned by the thread that entered them.
#pragma once

struct CRITICAL_SECTION {
  void* lock;  // null until initialised and after deletion
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
