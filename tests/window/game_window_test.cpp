/*
 * Tests the game window on SDL's dummy video driver, whose display is 1024 x 768. It covers the
 * window's placement and style, switching full screen on and off, how a frame is begun and copied
 * to the back buffer, and device reset while the device is lost or a quit signal arrives. The
 * fixture opens the window for a 640 x 480 game and logs the Direct3D 9 device's calls, which most
 * tests read back through TakeCallLog. The window, the device objects and the full-screen and quit
 * flags live in globals, which TearDown puts back so each test starts alike.
 */
#include "window/game_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <mruby.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "graphics/draw_caches.h"
#include "platform/d3d9/test_hooks.h"
#include "platform/win32/focus.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/window.h"
#include "script/engine.h"
#include "window/device_reset.h"
#include "window/device_state.h"
#include "window/frame.h"
#include "window/fullscreen.h"
#include "window/window_fixture.h"
#include "window/window_handle.h"
#include "window/window_shutdown.h"
#include "window/window_state.h"

namespace {

using d3d9test::CallKind;

// The style bits that a framed window has and a full-screen one lacks, as the tests below check.
constexpr DWORD kFrameBits = 0x00CB0000;

// The game window of a 640 x 480 game on the dummy driver's 1024 x 768 display.
class GameWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the window is made, so SDL picks the dummy driver and its 1024 x 768 display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    gMrb = mrb_open();
    mrb_define_module(gMrb, "Game");
    CreateGameWindow(640, 480);
    ASSERT_NE(gDevice, nullptr);
    // Logging starts after creation, so the logs hold only what each test itself does.
    d3d9test::StartCallLog(gDevice);
  }
  void TearDown() override {
    // The handle is read before ReleaseGameWindow so the window can still be destroyed after it.
    HWND window = gHwnd;
    ReleaseGameWindow();
    DestroyWindow(window);
    gHwnd = nullptr;
    MSG message;
    // Messages left by the destruction are drained so none reaches the next test.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    gFullscreen = false;
    gQuitRequested = false;
    mrb_close(gMrb);
    gMrb = nullptr;
  }
  static SDL_Rect Placement() {
    SDL_Rect placed{};
    SDL_GetWindowPosition(SdlWindowFromHwnd(gHwnd), &placed.x, &placed.y);
    SDL_GetWindowSize(SdlWindowFromHwnd(gHwnd), &placed.w, &placed.h);
    return placed;
  }
};

TEST_F(GameWindowTest, WindowIsCentredAndActive) {
  EXPECT_EQ(gDisplayWidth, 1024);
  EXPECT_EQ(gDisplayHeight, 768);
  SDL_Rect placed = Placement();
  // Centred on 1024 x 768: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
  EXPECT_EQ(placed.x, 192);
  EXPECT_EQ(placed.y, 144);
  EXPECT_EQ(placed.w, 640);
  EXPECT_EQ(placed.h, 480);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(gHwnd, GWL_STYLE)), 0x02CB0000u | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), gHwnd);
  EXPECT_EQ(gPresentParams.BackBufferWidth, 640u);
  EXPECT_NE(gRenderTarget, nullptr);
  EXPECT_NE(gStateBlock2D, nullptr);
  EXPECT_TRUE(d3d9test::DialogBoxMode(gDevice));
}

TEST_F(GameWindowTest, FullScreenAndBack) {
  EnterFullscreen();
  EXPECT_TRUE(gFullscreen);
  EXPECT_EQ(gViewportWidth, 1024);
  EXPECT_EQ(gViewportHeight, 768);
  EXPECT_EQ(gPresentParams.BackBufferWidth, 1024u);
  EXPECT_EQ(gPresentParams.BackBufferHeight, 768u);
  // Full screen keeps a windowed device, now with a display-sized back buffer and a window without
  // its frame bits.
  EXPECT_EQ(gPresentParams.Windowed, TRUE);
  EXPECT_EQ(GetWindowLongA(gHwnd, GWL_STYLE) & kFrameBits, 0);
  EXPECT_TRUE(SDL_GetWindowFlags(SdlWindowFromHwnd(gHwnd)) & SDL_WINDOW_FULLSCREEN);
  EXPECT_NE(gRenderTarget, nullptr);

  LeaveFullscreen();
  EXPECT_FALSE(gFullscreen);
  EXPECT_EQ(gPresentParams.BackBufferWidth, 640u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(gHwnd, GWL_STYLE) & kFrameBits), kFrameBits);
  EXPECT_FALSE(SDL_GetWindowFlags(SdlWindowFromHwnd(gHwnd)) & SDL_WINDOW_FULLSCREEN);
  SDL_Rect placed = Placement();
  EXPECT_EQ(placed.x, 192) << "centred by the client area";
  EXPECT_EQ(placed.y, 144);
  EXPECT_EQ(placed.w, 640);
  EXPECT_EQ(placed.h, 480);
}

TEST_F(GameWindowTest, SwitchesToTheModeAlreadyOnDoNothing) {
  LeaveFullscreen();
  EnterFullscreen();
  // The log is emptied after the first entry, so only the repeated EnterFullscreen's calls remain
  // to be checked.
  d3d9test::TakeCallLog(gDevice);
  EnterFullscreen();
  EXPECT_TRUE(d3d9test::TakeCallLog(gDevice).empty());
}

TEST_F(GameWindowTest, FrameIsCopiedOneToOneInAWindowAndStretchedInFullScreen) {
  BeginFrame();
  gDevice->EndScene();
  BlitFrameToBackBuffer();
  // In a window the frame goes to the back buffer unfiltered; in full screen it is stretched with
  // linear filtering.
  EXPECT_EQ(
      d3d9test::CountCalls(d3d9test::TakeCallLog(gDevice), CallKind::StretchRect, D3DTEXF_NONE),
      1u);
  EnterFullscreen();
  d3d9test::TakeCallLog(gDevice);
  BeginFrame();
  gDevice->EndScene();
  BlitFrameToBackBuffer();
  EXPECT_EQ(
      d3d9test::CountCalls(d3d9test::TakeCallLog(gDevice), CallKind::StretchRect, D3DTEXF_LINEAR),
      1u);
}

TEST_F(GameWindowTest, FrameStartsClearedWithTheStateBlockAndTheCachesForgotten) {
  // Both caches are set to values that BeginFrame must throw away.
  gBlendModeCache = 100;
  gBoundTexture = reinterpret_cast<IDirect3DTexture9*>(0x10);
  BeginFrame();
  std::vector<d3d9test::Call> calls = d3d9test::TakeCallLog(gDevice);
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, CallKind::SetRenderTarget);
  EXPECT_EQ(calls[0].object, gRenderTarget);
  EXPECT_EQ(calls[1].kind, CallKind::BeginScene);
  EXPECT_EQ(calls[2].kind, CallKind::Clear);
  EXPECT_EQ(calls[2].b, 0xFF000000u);
  EXPECT_EQ(calls[3].kind, CallKind::ApplyStateBlock);
  EXPECT_EQ(calls[4].kind, CallKind::SetFVF);
  EXPECT_EQ(calls[4].a, 0x144u);
  EXPECT_EQ(gBlendModeCache, kBlendModeUnknown);
  EXPECT_EQ(gBoundTexture, nullptr);
  // Ends the scene that BeginFrame began.
  gDevice->EndScene();
}

TEST_F(GameWindowTest, ResetWaitsOutALostDevice) {
  // The device is put in the lost state, so Present fails until ResetDevice has waited it out and
  // rebuilt the render target and state block.
  d3d9test::LoseDevice(gDevice, 3);
  EXPECT_EQ(gDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  gBlendModeCache = 100;
  ResetDevice();
  EXPECT_NE(gRenderTarget, nullptr);
  EXPECT_NE(gStateBlock2D, nullptr);
  EXPECT_EQ(gBlendModeCache, kBlendModeUnknown);
  EXPECT_NE(gDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
}

TEST_F(GameWindowTest, QuitBeforeTheResetReleasesNothing) {
  IDirect3DSurface9* target = gRenderTarget;
  // With SIGTERM already raised, ResetDevice returns with the quit flag set and the render target
  // unchanged.
  SignalHandlerKeeper keeper(SIGTERM);
  ASSERT_EQ(raise(SIGTERM), 0);
  ResetDevice();
  EXPECT_TRUE(gQuitRequested);
  EXPECT_EQ(gRenderTarget, target);
}

TEST_F(GameWindowTest, QuitWhileTheDeviceIsLostLeavesNothingToDrawWith) {
  d3d9test::LoseDevice(gDevice, 1000000);
  SignalHandlerKeeper keeper(SIGTERM);
  // The window is destroyed once the reset has let go of the render target and waits. Only
  // the surface's own reference count, which is atomic, tells the other thread so: the test's
  // reference keeps the surface alive to be asked.
  IDirect3DSurface9* target = gRenderTarget;
  // AddRef's result counts both the game's and the test's references; a smaller count seen later
  // means the game has dropped its own.
  const ULONG withTheGames = target->AddRef();
  std::thread killer([target, withTheGames] {
    // Each AddRef/Release pair reads the count without changing it. The thread polls every
    // millisecond until the reset has let go of the surface, then sends SIGTERM.
    for (;;) {
      target->AddRef();
      if (target->Release() < withTheGames) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(getpid(), SIGTERM);
  });
  ResetDevice();
  killer.join();
  // Drops the test's extra reference taken above.
  target->Release();
  EXPECT_TRUE(gQuitRequested);
  // The quit leaves the state block released, and a frame begun after it makes no device calls at
  // all.
  EXPECT_EQ(gStateBlock2D, nullptr);
  d3d9test::TakeCallLog(gDevice);
  BeginFrame();
  BlitFrameToBackBuffer();
  EXPECT_TRUE(d3d9test::TakeCallLog(gDevice).empty());
}

}  // namespace
