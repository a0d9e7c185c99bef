#include "platform/win32/main_thread.h"

#include <unistd.h>

#include <atomic>

namespace {

// A plain integer, so it is set before any static constructor may ask for it.
pid_t gMainThread = 0;
std::atomic<void (*)(void*)> gJob{nullptr};
std::atomic<void*> gJobContext{nullptr};
std::atomic<bool> gJobPosted{false};

}  // namespace

void MarkMainThread() { gMainThread = gettid(); }

bool IsMainThread() { return gettid() == gMainThread; }

void HandOffToMainThread(void (*job)(void*), void* context) {
  if (!gJobPosted.exchange(true)) {
    gJobContext.store(context);
    gJob.store(job);
  }
  for (;;) pause();
}

void RunHandedOffJob() {
  if (!IsMainThread()) return;
  if (auto* job = gJob.exchange(nullptr)) job(gJobContext.load());
}
