#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/quit_signals.h"
#include "platform/win32/thread.h"
#include "platform/win32/timer.h"
#include "window/window_fixture.h"

namespace {

class QuitSignalTest : public WindowTest, public testing::WithParamInterface<int> {};

// The handler gives way after it has run, so that a second signal ends a stuck program: by
// the signal itself, as the default action would.
TEST_P(QuitSignalTest, SignalBecomesWmDestroyOfTheWindow) {
  HWND window = MakeWindow(0, 0, 64, 64);
  SignalHandlerKeeper keeper(GetParam());
  ASSERT_EQ(raise(GetParam()), 0);
  PumpAll();
  auto destroyed = Received(WM_DESTROY);
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0].window, window);
  EXPECT_EXIT(raise(GetParam()), testing::KilledBySignal(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, testing::Values(SIGTERM, SIGHUP, SIGINT));

std::atomic<bool> gWorkerDone{false};

DWORD WaitUntilDone(void*) {
  while (!gWorkerDone.load()) Sleep(1);
  return 0;
}

// While the main thread blocks a quit signal, the signal waits for it: no thread the program
// started takes it meanwhile. The kernel would hand it to any thread that does not block it.
TEST(QuitSignalThreads, ASignalWaitsForTheMainThread) {
  InstallQuitSignalHandlers();
  SignalHandlerKeeper keeper(SIGTERM);
  HANDLE worker = CreateThread(nullptr, 0, WaitUntilDone, nullptr, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  sigset_t term, saved;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, &saved);
  kill(getpid(), SIGTERM);
  // Time for a thread that could take the signal to do so.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(TakeQuitSignal());
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  EXPECT_TRUE(TakeQuitSignal());
  gWorkerDone.store(true);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  CloseHandle(worker);
}

}  // namespace
