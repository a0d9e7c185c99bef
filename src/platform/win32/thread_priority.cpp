/*
 * Ignores the priority and changes nothing; only a null handle fails.
 */
#include "platform/win32/thread_priority.h"

BOOL SetThreadPriority(HANDLE thread, int priority) {
  (void)priority;
  return thread != nullptr;
}
