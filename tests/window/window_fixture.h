// Windows on SDL's dummy video driver, whose procedure records every message it gets.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

#include "platform/win32/messages.h"
#include "platform/win32/window.h"

struct ReceivedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class WindowTest : public testing::Test {
 protected:
  static constexpr DWORD kGameStyle = 0x02CB0000;

  void SetUp() override;
  void TearDown() override;

  // A window of the recording class, client area at (x, y), not shown.
  HWND MakeWindow(int x, int y, int width, int height, DWORD style = kGameStyle);
  // Dispatches every queued message, as the program's pumps do.
  void PumpAll();
  // The messages the procedure got, apart from the ones every window gets.
  std::vector<ReceivedMessage> Received(UINT message) const;

  static std::vector<ReceivedMessage> received_;

 private:
  static LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  std::vector<HWND> windows_;
};

// The quit handler of a signal gives way to the one that ends the process once it has run;
// this puts it back afterwards, so that the next test of the process can raise the signal
// again.
class SignalHandlerKeeper {
 public:
  explicit SignalHandlerKeeper(int signal);
  ~SignalHandlerKeeper();

 private:
  int signal_;
  struct sigaction saved_;
};

// Puts an event on SDL's queue as the video driver would.
void PushWindowEvent(HWND window, Uint8 kind);
