/*
 * Tests focus, activation, mapping between client and screen points, and the cursor position, on
 * windows made by the WindowTest fixture. Focus events from the window manager are pushed through
 * SDL and take effect only once PumpAll has handled them.
 */
#include <SDL.h>

#include "platform/win32/cursor.h"
#include "platform/win32/focus.h"
#include "platform/win32/sdl_window.h"
#include "window/window_fixture.h"

namespace {

// SetFocus returns the previous focus, here none, and makes the window active and foreground.
// SetActiveWindow returns the window it replaced. A null focus leaves activation as it was.
TEST_F(WindowTest, FocusMakesTheWindowActiveAndForeground) {
  HWND first = MakeWindow(0, 0, 64, 64);
  HWND second = MakeWindow(100, 0, 64, 64);
  EXPECT_EQ(SetFocus(first), nullptr);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(SetActiveWindow(second), first);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(SetFocus(nullptr), nullptr) << "not a window";
  EXPECT_EQ(GetActiveWindow(), second);
}

// Losing focus clears both the active and the foreground window; gaining it makes the window
// active again.
TEST_F(WindowTest, FocusFollowsTheWindowManager) {
  HWND window = MakeWindow(0, 0, 64, 64);
  SetFocus(window);
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
  PumpAll();
  EXPECT_EQ(GetActiveWindow(), nullptr) << "another application has the keyboard";
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  PumpAll();
  EXPECT_EQ(GetActiveWindow(), window);
}

// Points are shifted by the client origin, here (100, 50), in each direction. A null window fails.
TEST_F(WindowTest, ClientPointsMapOntoTheScreenByTheClientOrigin) {
  HWND window = MakeWindow(100, 50, 320, 240);
  POINT point{10, 20};
  ASSERT_TRUE(ClientToScreen(window, &point));
  EXPECT_EQ(point.x, 110);
  EXPECT_EQ(point.y, 70);
  ASSERT_TRUE(ScreenToClient(window, &point));
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 20);
  EXPECT_FALSE(ScreenToClient(nullptr, &point));
}

// With the client origin at (100, 50), screen point (130, 90) maps to client point (30, 40). The
// cursor is read back only after the pending events are pumped.
TEST_F(WindowTest, CursorSetIsCursorRead) {
  HWND window = MakeWindow(100, 50, 320, 240);
  ShowWindow(window, SW_SHOW);
  SetFocus(window);
  ASSERT_TRUE(SetCursorPos(130, 90));
  PumpAll();
  POINT point{};
  ASSERT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(point.x, 130);
  EXPECT_EQ(point.y, 90);
  ASSERT_TRUE(ScreenToClient(window, &point));
  EXPECT_EQ(point.x, 30);
  EXPECT_EQ(point.y, 40);
}

}  // namespace
