#include <signal.h>

#include "window/window_fixture.h"

namespace {

class QuitSignalTest : public WindowTest, public testing::WithParamInterface<int> {};

// The handler gives way to the default action after it has run, so that a second signal ends
// a stuck program.
TEST_P(QuitSignalTest, SignalBecomesWmDestroyOfTheWindow) {
  HWND window = MakeWindow(0, 0, 64, 64);
  SignalHandlerKeeper keeper(GetParam());
  ASSERT_EQ(raise(GetParam()), 0);
  PumpAll();
  auto destroyed = Received(WM_DESTROY);
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0].window, window);
  struct sigaction now {};
  sigaction(GetParam(), nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, testing::Values(SIGTERM, SIGHUP, SIGINT));

}  // namespace
