/*
 * Implements the WindowTest fixture. SetUp selects SDL's dummy video driver, clears the static
 * record and registers the Recording class, whose procedure appends every message it gets to
 * received_. MakeWindow keeps each window it creates, so TearDown can destroy them all and then
 * empty the queue, leaving nothing for the next test.
 */
#include "window/window_fixture.h"

#include <SDL.h>
#include <stdlib.h>

#include "platform/win32/sdl_window.h"

std::vector<ReceivedMessage> WindowTest::received_;

void WindowTest::SetUp() {
  // This must come before any window is created, because SDL reads the variable when its video
  // starts.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // received_ is static and shared by every test in the process, so it is emptied each time.
  received_.clear();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RecordingProcedure;
  windowClass.lpszClassName = "Recording";
  RegisterClassA(&windowClass);  // already there from an earlier test of this process is fine
}

void WindowTest::TearDown() {
  for (HWND window : windows_) DestroyWindow(window);
  MSG message;
  // Destroying the windows can leave messages queued, and removing them all keeps them from
  // reaching the next test.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

HWND WindowTest::MakeWindow(int x, int y, int width, int height, DWORD style) {
  HWND window = CreateWindowExA(0, "Recording", "", style, x, y, width, height, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_NE(window, nullptr);
  windows_.push_back(window);
  return window;
}

void WindowTest::PumpAll() {
  MSG message;
  // The loop peeks without removing and then takes the message with GetMessageA. GetMessageA
  // therefore runs only when a message is waiting and never blocks.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    GetMessageA(&message, nullptr, 0, 0);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

std::vector<ReceivedMessage> WindowTest::Received(UINT message) const {
  std::vector<ReceivedMessage> found;
  for (const ReceivedMessage& received : received_) {
    if (received.message == message) found.push_back(received);
  }
  return found;
}

LRESULT WindowTest::RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received_.push_back(ReceivedMessage{window, message, wParam, lParam});
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  // Returning here skips DefWindowProcA, which would destroy the window.
  if (message == WM_CLOSE) return 0;  // closing only asks, as the game's window does
  return DefWindowProcA(window, message, wParam, lParam);
}

void PushWindowEvent(HWND window, Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  event.window.windowID = SDL_GetWindowID(SdlWindowFromHwnd(window));
  SDL_PushEvent(&event);
}

SignalHandlerKeeper::SignalHandlerKeeper(int signal) : signal_(signal) {
  // A null new action only reads the current handler into saved_, and the destructor installs it
  // again.
  sigaction(signal, nullptr, &saved_);
}

SignalHandlerKeeper::~SignalHandlerKeeper() { sigaction(signal_, &saved_, nullptr); }
