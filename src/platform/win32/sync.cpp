/*
 * Each section owns a heap recursive_mutex held in its void* field; Enter and Leave are valid only
 * between Initialize and Delete.
 */
#include "platform/win32/sync.h"

#include <mutex>

namespace {

std::recursive_mutex* Lock(CRITICAL_SECTION* section) {
  return static_cast<std::recursive_mutex*>(section->lock);
}

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  section->lock = new std::recursive_mutex;
}

void EnterCriticalSection(CRITICAL_SECTION* section) { Lock(section)->lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* section) { Lock(section)->unlock(); }

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  delete Lock(section);
  section->lock = nullptr;
}
