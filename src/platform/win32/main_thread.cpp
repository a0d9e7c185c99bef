#include "platform/win32/main_thread.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "platform/win32/quit_signals.h"

namespace {

// A plain integer, so it is set before any static constructor may ask for it.
pid_t gMainThread = 0;
pid_t gOwnProcess = 0;
std::atomic<void (*)(void*)> gJob{nullptr};
std::atomic<void*> gJobContext{nullptr};
std::atomic<bool> gJobPosted{false};
// The threads parked in HandOffToMainThread (a few at most: the first one's job ends the
// process).
constexpr int kParkedSlots = 8;
std::atomic<pid_t> gParked[kParkedSlots];
std::atomic<int> gParkedCount{0};

}  // namespace

void MarkMainThread() {
  gMainThread = gettid();
  gOwnProcess = getpid();
}

bool IsMainThread() { return gettid() == gMainThread; }

void HandOffToMainThread(void (*job)(void*), void* context) {
  int slot = gParkedCount.fetch_add(1);
  if (slot < kParkedSlots) gParked[slot].store(gettid());
  if (!gJobPosted.exchange(true)) {
    gJobContext.store(context);
    gJob.store(job);
  }
  for (;;) pause();
}

void RunHandedOffJob() {
  if (!IsMainThread()) return;
  if (auto* job = gJob.exchange(nullptr)) job(gJobContext.load());
  RunQuitWithoutWindow();
}

bool InForkedCopy() { return gOwnProcess != 0 && getpid() != gOwnProcess; }

int CurrentThreadId() { return gettid(); }

bool HasHandedOff(int threadId) {
  int count = std::min(gParkedCount.load(), kParkedSlots);
  for (int i = 0; i < count; ++i) {
    if (gParked[i].load() == threadId) return true;
  }
  return false;
}
