#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "platform/win32/main_thread.h"
#include "platform/win32/messages.h"
#include "platform/win32/timer.h"

namespace {

// Another thread hands the end of the process to the main thread, which takes it over while
// it sleeps or pumps messages.
void HandOffFromAnotherThread() {
  MarkMainThread();
  std::thread([] { HandOffToMainThread([](void*) { _exit(3); }, nullptr); }).detach();
}

TEST(HandOff, SleepingMainThreadTakesItOver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        HandOffFromAnotherThread();
        Sleep(60000);
      },
      testing::ExitedWithCode(3), "");
}

TEST(HandOff, PumpingMainThreadTakesItOver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        HandOffFromAnotherThread();
        MSG message;
        for (;;) PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
