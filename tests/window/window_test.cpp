/*
 * Tests the layer that maps Win32 window calls onto SDL windows on the dummy driver. It covers
 * class registration, a new window's client rectangle and flags, styles and full screen, and
 * titles. It also covers how SDL events become messages such as WM_CLOSE, WM_SIZE, WM_MOUSEWHEEL
 * and WM_PAINT. Most tests build windows through the WindowTest fixture, then read back SDL's view
 * through SdlWindowFromHwnd or the messages the recording procedure got. Later tests cover
 * RunModalLoop, which calls a pass callback until it returns true and keeps its owner disabled
 * meanwhile, and the metrics taken from SDL's first display.
 */
#include <SDL.h>

#include "platform/win32/focus.h"
#include "platform/win32/module.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/stock_object.h"
#include "window/window_fixture.h"

namespace {

// These are the style bits the tests clear to get a borderless window and set again to get the
// frame back; kGameStyle contains all of them.
constexpr DWORD kFrameBits = 0x00CB0000;

// Position and size are compared field by field, so a failure names the field that differs.
void ExpectPlacement(SDL_Window* sdl, const SDL_Rect& expected) {
  SDL_Rect placed{};
  SDL_GetWindowPosition(sdl, &placed.x, &placed.y);
  SDL_GetWindowSize(sdl, &placed.w, &placed.h);
  EXPECT_EQ(placed.x, expected.x);
  EXPECT_EQ(placed.y, expected.y);
  EXPECT_EQ(placed.w, expected.w);
  EXPECT_EQ(placed.h, expected.h);
}

TEST_F(WindowTest, ClassesAreFoundByName) {
  // A class name that was never registered gives no window.
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", kGameStyle, 0, 0, 64, 64, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  WNDCLASSA again{};
  again.lpfnWndProc = DefWindowProcA;
  again.lpszClassName = "Recording";
  // SetUp already registered "Recording" for this process.
  EXPECT_EQ(RegisterClassA(&again), 0) << "a name is registered once";
  again.lpszClassName = "fontwnd-test";
  again.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  again.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  again.hInstance = GetModuleHandleA(nullptr);
  // A new name registers. The cursor, brush and module handles passed in are each non-null, which
  // shows that LoadCursorA, GetStockObject and GetModuleHandleA returned handles.
  EXPECT_NE(RegisterClassA(&again), 0);
  EXPECT_NE(again.hCursor, nullptr);
  EXPECT_NE(again.hbrBackground, nullptr);
  EXPECT_NE(again.hInstance, nullptr);
}

TEST_F(WindowTest, WindowIsAnSdlWindowWithTheGivenClientRectangle) {
  HWND window = MakeWindow(100, 50, 640, 480);
  SDL_Window* sdl = SdlWindowFromHwnd(window);
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(HwndFromSdlWindow(sdl), window);
  // SDL's position and size equal the client rectangle given, with no frame added.
  ExpectPlacement(sdl, SDL_Rect{100, 50, 640, 480});
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE) << "for the maximise box";
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN);
  RECT rect{0, 0, 640, 480};
  EXPECT_TRUE(AdjustWindowRect(&rect, kGameStyle, FALSE));
  EXPECT_EQ(rect.right, 640) << "the frame is the window manager's, outside the client area";
}

TEST_F(WindowTest, ShowingSetsTheVisibleStyle) {
  HWND window = MakeWindow(0, 0, 64, 64);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), kGameStyle);
  // ShowWindow returns whether the window was visible before. The first call gives false and the
  // second true.
  EXPECT_FALSE(ShowWindow(window, SW_SHOWDEFAULT));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), kGameStyle | WS_VISIBLE);
  EXPECT_TRUE(SDL_GetWindowFlags(SdlWindowFromHwnd(window)) & SDL_WINDOW_SHOWN);
  EXPECT_TRUE(ShowWindow(window, SW_SHOWNORMAL));
}

TEST_F(WindowTest, FullScreenIsABorderlessWindowOverThePrimaryDisplay) {
  int displayWidth = GetSystemMetrics(SM_CXSCREEN);
  int displayHeight = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_GT(displayWidth, 0);
  ASSERT_GT(displayHeight, 0);
  HWND window = MakeWindow(10, 20, 320, 240);
  SDL_Window* sdl = SdlWindowFromHwnd(window);
  ShowWindow(window, SW_SHOWNORMAL);

  // Full screen takes two steps: a style without the frame bits, then a position covering the
  // whole display. After the first step alone the SDL window is not full screen. SetWindowLongA
  // returns the previous style.
  LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, style & ~kFrameBits), style);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) << "not yet over the display";
  SetWindowPos(window, HWND_TOP, 0, 0, displayWidth, displayHeight, 0);
  EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  // The style read back keeps WS_VISIBLE from the earlier ShowWindow.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
            (kGameStyle & ~kFrameBits) | WS_VISIBLE);

  // Dropping topmost and putting the frame bits back ends full screen, and MoveWindow then places
  // the client area at 30, 40 again.
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | kFrameBits);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN);
  MoveWindow(window, 30, 40, 320, 240, TRUE);
  ExpectPlacement(sdl, SDL_Rect{30, 40, 320, 240});
}

TEST_F(WindowTest, StylesWithoutCaptionOrMaximiseBoxAreBorderlessAndFixed) {
  // A window created with the frame bits already cleared is borderless and cannot be resized.
  SDL_Window* sdl = SdlWindowFromHwnd(MakeWindow(0, 0, 64, 64, kGameStyle & ~kFrameBits));
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE);
}

TEST_F(WindowTest, TitleIsShownInUtf8) {
  HWND window = MakeWindow(0, 0, 64, 64);
  EXPECT_TRUE(SetWindowTextA(window, "\x83\x51\x81\x5B\x83\x80 game"));  // "ゲーム game"
  EXPECT_STREQ(SDL_GetWindowTitle(SdlWindowFromHwnd(window)), "ゲーム game");
  // A null window is refused.
  EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
}

TEST_F(WindowTest, CloseButtonBecomesWmClose) {
  HWND window = MakeWindow(0, 0, 64, 64);
  PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
  MSG message{};
  // The close event shows up as a queued WM_CLOSE for that window. PM_NOREMOVE leaves it in place,
  // so GetMessageA takes the same message next.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_CLOSE);
  EXPECT_EQ(message.hwnd, window);
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_CLOSE);
  DispatchMessageA(&message);
  ASSERT_EQ(Received(WM_CLOSE).size(), 1u);
  EXPECT_EQ(Received(WM_CLOSE)[0].window, window);
  // Dispatching handled the one message and left the queue empty.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowTest, MaximisingBecomesWmSizeMaximized) {
  HWND window = MakeWindow(0, 0, 200, 100);
  PushWindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED);
  PumpAll();
  ASSERT_EQ(Received(WM_SIZE).size(), 1u);
  EXPECT_EQ(Received(WM_SIZE)[0].wParam, SIZE_MAXIMIZED);
}

TEST_F(WindowTest, WheelReachesTheWindowWithItsSignedDelta) {
  HWND window = MakeWindow(0, 0, 64, 64);
  // Each SDL notch, +1 up and -1 down, must become a WM_MOUSEWHEEL of 120 times its sign, in the
  // order pushed.
  for (int notches : {1, -1}) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(SdlWindowFromHwnd(window));
    event.wheel.y = notches;
    SDL_PushEvent(&event);
  }
  PumpAll();
  auto wheels = Received(WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 2u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), 120);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[1].wParam), -120);
}

TEST_F(WindowTest, PaintComesWhileTheWindowIsInvalidAndAfterOtherMessages) {
  HWND window = MakeWindow(0, 0, 64, 64);
  ShowWindow(window, SW_SHOW);
  MSG message{};
  // A shown window with nothing invalid queues nothing.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  InvalidateRect(window, nullptr, FALSE);
  PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
  // WM_PAINT comes after the queued WM_CLOSE even though the window was invalidated first.
  // Removing WM_PAINT does not validate the window, so the message returns until it is dispatched
  // and BeginPaint in the recording procedure validates it.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_CLOSE);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_PAINT);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "still invalid";
  DispatchMessageA(&message);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) << "BeginPaint validated it";
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnceOnlyWhenInvalid) {
  HWND window = MakeWindow(0, 0, 64, 64);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  // UpdateWindow sends WM_PAINT straight to the procedure with no pump, and only while something
  // is invalid.
  EXPECT_TRUE(Received(WM_PAINT).empty());
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  EXPECT_EQ(Received(WM_PAINT).size(), 1u);
}

TEST_F(WindowTest, PostQuitMessageEndsGetMessage) {
  PostQuitMessage(3);
  MSG message{};
  // GetMessageA returns false for WM_QUIT, yet it still fills the message, with the code from
  // PostQuitMessage in wParam.
  EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowTest, DestroyWindowSendsWmDestroyAndForgetsTheHandle) {
  // The window is made without MakeWindow, so TearDown does not destroy it a second time.
  HWND window = CreateWindowExA(0, "Recording", "", kGameStyle, 0, 0, 64, 64, nullptr, nullptr,
                                nullptr, nullptr);
  SetFocus(window);
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(Received(WM_DESTROY).size(), 1u);
  EXPECT_EQ(SdlWindowFromHwnd(window), nullptr);
  // Destroying the focused window leaves no active window. After that the handle maps to no SDL
  // window, and further calls on it fail.
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
}

TEST_F(WindowTest, ModalLoopKeepsThePaintsGoingAndDropsInputToTheOwner) {
  HWND owner = MakeWindow(0, 0, 64, 64);
  ShowWindow(owner, SW_SHOW);
  int passes = 0;
  // On the second pass the owner is disabled. A close and an expose pushed to it then show that
  // the loop drops the input but still dispatches the paint. The callback returns true on its
  // fourth call.
  RunModalLoop(owner, [&] {
    if (passes == 1) {
      EXPECT_FALSE(IsWindowEnabled(owner));
      PushWindowEvent(owner, SDL_WINDOWEVENT_CLOSE);
      PushWindowEvent(owner, SDL_WINDOWEVENT_EXPOSED);
    }
    return ++passes > 3;
  });
  // The owner is enabled again once the loop has ended.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_TRUE(Received(WM_CLOSE).empty());
  EXPECT_EQ(Received(WM_PAINT).size(), 1u);
}

// A quit (a destroyed window's procedure posts it) ends the loop of a box nobody answered,
// and is left for the loop outside.
TEST_F(WindowTest, ModalLoopEndsAtAQuitAndLeavesItForTheLoopOutside) {
  HWND owner = MakeWindow(0, 0, 64, 64);
  // Without a quit the loop would end only after 20 passes, and the quit posted on the second pass
  // must end it sooner.
  constexpr int kPassesWithoutAQuit = 20;
  int passes = 0;
  RunModalLoop(owner, [&] {
    if (passes == 1) PostQuitMessage(3);
    return ++passes > kPassesWithoutAQuit;
  });
  EXPECT_LT(passes, kPassesWithoutAQuit);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG message{};
  // The WM_QUIT stays queued with its code of 3, and it is the only message left.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, ModalLoopWithoutOwnerStillDispatches) {
  HWND window = MakeWindow(0, 0, 64, 64);
  PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
  bool done = false;
  // std::exchange gives false on the first call and true on the second. With no owner to disable,
  // the loop still dispatches the queued WM_CLOSE to the window.
  RunModalLoop(nullptr, [&] { return std::exchange(done, true); });
  EXPECT_EQ(Received(WM_CLOSE).size(), 1u);
}

TEST_F(WindowTest, ScreenMetricsComeFromThePrimaryDisplay) {
  int width = GetSystemMetrics(SM_CXSCREEN);
  SDL_DisplayMode mode{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  // Both sizes match SDL's desktop mode for display 0, and the mouse buttons are reported as not
  // swapped.
  EXPECT_EQ(width, mode.w);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), mode.h);
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
}

}  // namespace
