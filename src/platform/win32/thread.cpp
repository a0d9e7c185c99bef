#include "platform/win32/thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/win32/main_thread.h"
#include "platform/win32/quit_signals.h"

namespace {

struct ThreadEnd {
  std::mutex mutex;
  std::condition_variable ended;
  bool finished = false;
  std::atomic<int> threadId{0};  // set by the thread itself as it starts
};

// Closing the handle leaves the thread running, as on Windows: the thread keeps its own
// share of the end record.
struct ThreadObject : KernelObject {
  std::shared_ptr<ThreadEnd> end = std::make_shared<ThreadEnd>();
  DWORD Wait(DWORD milliseconds) override;
};

constexpr auto kWaitSlice = std::chrono::milliseconds(10);

}  // namespace

std::thread StartThread(std::function<void()> body) {
  std::thread started;
  WithQuitSignalsBlocked([&] { started = std::thread(std::move(body)); });
  return started;
}

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD,
                    DWORD* threadId) {
  auto* object = new ThreadObject;
  try {
    StartThread([start, parameter, end = object->end] {
      end->threadId.store(CurrentThreadId());
      start(parameter);
      std::lock_guard<std::mutex> lock(end->mutex);
      end->finished = true;
      end->ended.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    delete object;
    return nullptr;
  }
  if (threadId != nullptr) *threadId = 0;
  return object;
}

DWORD ThreadObject::Wait(DWORD milliseconds) {
  ThreadEnd& e = *end;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    RunHandedOffJob();
    std::unique_lock<std::mutex> lock(e.mutex);
    if (e.finished) return WAIT_OBJECT_0;
    // A thread that handed a fatal error to the main thread never returns, and touches nothing
    // more: for whoever waits, it has ended.
    if (int id = e.threadId.load(); id != 0 && HasHandedOff(id)) return WAIT_OBJECT_0;
    auto now = std::chrono::steady_clock::now();
    if (milliseconds != INFINITE && now >= deadline) return WAIT_TIMEOUT;
    auto until = now + kWaitSlice;
    if (milliseconds != INFINITE && deadline < until) until = deadline;
    e.ended.wait_until(lock, until, [&] { return e.finished; });
  }
}
