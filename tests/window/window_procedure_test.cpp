/*
 * Drives HandleWindowMessage directly from a table of messages. Its WindowCommands append a word
 * to gCalls for each command, and the asking command returns gAnswer. Before each call a row sets
 * the globals the procedure reads: gFullscreen, the display size and gQuitRequested. Afterwards it
 * compares which commands ran and whether a quit was requested. The other tests check the posted
 * WM_QUIT and the sign of the wheel delta.
 */
#include "window/window_procedure.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/messages.h"
#include "platform/win32/msgbox.h"
#include "window/window_state.h"

namespace {

std::string gCalls;
int gAnswer = IDNO;

const WindowCommands kRecording{
    [] { gCalls += "enter "; },
    [] { gCalls += "leave "; },
    [] { gCalls += "license "; },
    [](HWND) {
      gCalls += "ask ";
      return gAnswer;
    },
};

struct Row {
  const char* name;
  bool fullscreen;
  int answer;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* calls;
  bool quits;
};

// x goes in the low 16 bits and y in the high 16 bits, the way mouse messages carry a point in
// lParam.
LPARAM Point(int x, int y) { return static_cast<LPARAM>(x | y << 16); }
// The delta passes through WORD so that a negative value fills only the high word instead of
// spreading its sign over the whole WPARAM. For example, -120 becomes 0xFF88.
WPARAM WheelDelta(short delta) { return static_cast<WPARAM>(static_cast<WORD>(delta)) << 16; }

TEST(WindowProcedure, MessageTable) {
  // Only a lowercase 'l' counts, so Shift makes Alt+L do nothing. On a 1920x1080 display the
  // corner starts at x 1729 and ends at y 107. A click one pixel left or below it does nothing,
  // and so does the same click in a window.
  const Row rows[] = {
      {"Alt+L", false, IDNO, WM_SYSCHAR, 'l', 0, "license ", false},
      {"Alt+Shift+L", false, IDNO, WM_SYSCHAR, 'L', 0, "", false},
      {"Alt+Enter in a window", false, IDNO, WM_SYSCHAR, 0x0D, 0, "enter ", false},
      {"Alt+Enter in full screen", true, IDNO, WM_SYSCHAR, 0x0D, 0, "leave ", false},
      {"Alt+Space", false, IDNO, WM_SYSCHAR, ' ', 0, "", false},
      {"maximised", false, IDNO, WM_SIZE, SIZE_MAXIMIZED, 0, "enter ", false},
      {"restored", false, IDNO, WM_SIZE, SIZE_RESTORED, 0, "", false},
      {"close answered No", false, IDNO, WM_CLOSE, 0, 0, "ask ", false},
      {"close answered Yes", false, IDYES, WM_CLOSE, 0, 0, "ask ", true},
      {"corner click in full screen", true, IDNO, WM_LBUTTONUP, 0, Point(1729, 107), "leave ",
       false},
      {"click left of the corner", true, IDNO, WM_LBUTTONUP, 0, Point(1728, 107), "", false},
      {"click below the corner", true, IDNO, WM_LBUTTONUP, 0, Point(1729, 108), "", false},
      {"corner click in a window", false, IDNO, WM_LBUTTONUP, 0, Point(1729, 107), "", false},
      {"destroyed", false, IDNO, WM_DESTROY, 0, 0, "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    gCalls.clear();
    gAnswer = row.answer;
    gFullscreen = row.fullscreen;
    gQuitRequested = false;
    gDisplayWidth = 1920;
    gDisplayHeight = 1080;
    // Every row expects 0 as the result, whether or not a command ran.
    EXPECT_EQ(HandleWindowMessage(kRecording, nullptr, row.message, row.wParam, row.lParam), 0);
    EXPECT_EQ(gCalls, row.calls);
    EXPECT_EQ(gQuitRequested, row.quits);
  }
  // The globals are reset so later tests start windowed and with no quit requested.
  gFullscreen = false;
  gQuitRequested = false;
}

TEST(WindowProcedure, DestroyPostsQuit) {
  HandleWindowMessage(kRecording, nullptr, WM_DESTROY, 0, 0);
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 0u);
}

TEST(WindowProcedure, WheelDirection) {
  struct WheelRow {
    short delta;
    int32_t wheel;
  } rows[] = {{120, -1}, {-120, 1}, {240, -1}, {0, 0}};
  // Each row starts from 99 to show that the handler overwrites the value rather than adding to
  // it. 120 and 240 both give -1, -120 gives 1 and 0 gives 0.
  for (const WheelRow& row : rows) {
    gWheelDelta = 99;
    HandleWindowMessage(kRecording, nullptr, WM_MOUSEWHEEL, WheelDelta(row.delta), 0);
    EXPECT_EQ(gWheelDelta, row.wheel) << row.delta;
  }
  gWheelDelta = 0;
}

}  // namespace
