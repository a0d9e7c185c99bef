/*
 * Builds the game window once: it registers the window classes, opens a centred window and creates
 * the Direct3D device with windowed parameters. It then shows one black frame, records the 2D
 * state block, begins the finest timer period and creates the game render target. Last, it hands
 * control to Game.initialize. Each step fills globals that later steps read, so the order in
 * CreateGameWindow matters.
 */
#include "window/game_window.h"

#include "host/app_paths.h"
#include "host/fatal.h"
#include "host/shutdown.h"
#include "platform/win32/focus.h"
#include "platform/win32/module.h"
#include "platform/win32/stock_object.h"
#include "platform/win32/window.h"
#include "window/device_state.h"
#include "window/game_hooks.h"
#include "window/presentation.h"
#include "window/render_target.h"
#include "window/state_block.h"
#include "window/window_handle.h"
#include "window/window_procedure.h"
#include "window/window_state.h"
#include "window/window_style.h"

namespace {

// Hardware vertex processing is tried first; the same device with software vertex processing is
// the fallback.
constexpr DWORD kHardwareFlags =
    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
constexpr DWORD kSoftwareFlags =
    D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;

void RegisterWindowClasses() {
  HBRUSH black = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  WNDCLASSA game{};
  game.lpfnWndProc = WndProc;
  game.hInstance = GetModuleHandleA(nullptr);
  // The window's icon is the first icon in the file at gModulePath.
  game.hIcon = ExtractIconA(game.hInstance, gModulePath, 0);
  game.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  game.hbrBackground = black;
  game.lpszClassName = "Halvrin";
  RegisterClassA(&game);
  WNDCLASSA font{};
  font.lpfnWndProc = DefWindowProcA;
  font.hInstance = game.hInstance;
  font.hbrBackground = black;
  font.lpszClassName = "fontwnd";
  RegisterClassA(&font);
}

void OpenWindow(int32_t width, int32_t height) {
  // AdjustWindowRect grows this client rectangle by the frame, so the window's client area is
  // exactly width×height.
  RECT outer{0, 0, width, height};
  AdjustWindowRect(&outer, kGameWindowStyle, FALSE);
  // The position centres the client size, not the framed size, on the display.
  gHwnd = CreateWindowExA(0, "Halvrin", "", kGameWindowStyle, gDisplayWidth / 2 - width / 2,
                          gDisplayHeight / 2 - height / 2, outer.right - outer.left,
                          outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                          nullptr);
  ShowWindow(gHwnd, SW_SHOWDEFAULT);
  UpdateWindow(gHwnd);
  SetFocus(gHwnd);
  SetWindowPos(gHwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CreateDevice() {
  gD3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (gD3D == nullptr) FatalError("エラー：DirectXが初期化できません。");
  // An adapter with no X8R8G8B8 display mode is rejected before any device is made.
  if (gD3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8) == 0) {
    FatalError("32ビットフルカラーが使えない環境です。");
  }
  D3DDISPLAYMODE mode{};
  gD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
  // The current refresh rate decides the presentation interval; the back buffer starts at the
  // game's size.
  gPresentParams = WindowedPresentParams(static_cast<UINT>(gScreenWidth),
                                         static_cast<UINT>(gScreenHeight), gHwnd, mode.RefreshRate);
  if (FAILED(gD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, gHwnd, kHardwareFlags,
                                &gPresentParams, &gDevice)) &&
      FAILED(gD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, gHwnd, kSoftwareFlags,
                                &gPresentParams, &gDevice))) {
    FatalError("エラー：デバイスが初期化できません。");
  }
  // Doubles are computed in SSE2 registers, at 53 bits already: no precision to set.
  gDevice->SetDialogBoxMode(TRUE);
}

// Clears and presents once, so the new window shows black until the first frame.
void ShowBlackFrame() {
  gDevice->BeginScene();
  gDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  gDevice->EndScene();
  gDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

void BeginTimerPeriod() {
  timeGetDevCaps(&gTimeCaps, sizeof gTimeCaps);
  timeBeginPeriod(gTimeCaps.wPeriodMin);
  // The flag tells ReleaseGameWindow whether a matching timeEndPeriod is owed.
  gStartup.timerPeriodBegun = true;
}

}  // namespace

void CreateGameWindow(int32_t width, int32_t height) {
  if (gHwnd != nullptr) {
    FatalError("既にウィンドウは作成されているのにウィンドウを作ろうとしました。");
  }
  // The game size is stored first, because the device and the render target are sized from these
  // globals.
  gScreenWidth = width;
  gScreenHeight = height;
  RegisterWindowClasses();
  // The display size is read before OpenWindow, which centres the window with it.
  gDisplayWidth = GetSystemMetrics(SM_CXSCREEN);
  gDisplayHeight = GetSystemMetrics(SM_CYSCREEN);
  OpenWindow(width, height);
  CreateDevice();
  ShowBlackFrame();
  Create2DStateBlock();
  BeginTimerPeriod();
  // The render target takes its format from gPresentParams, so it must come after CreateDevice.
  CreateGameRenderTarget();
  // The hook runs last, when the window, the device and the timer period all exist.
  CallGameHook("initialize");
}
