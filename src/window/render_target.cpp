/*
 * Creates the surface the game draws into at the game's size, whatever the size of the window or
 * the display.
 */
#include "window/render_target.h"

#include "host/fatal.h"
#include "window/device_state.h"
#include "window/window_state.h"

void CreateGameRenderTarget() {
  // It shares the back buffer's format, has no multisampling and is not lockable.
  if (FAILED(gDevice->CreateRenderTarget(static_cast<UINT>(gScreenWidth),
                                         static_cast<UINT>(gScreenHeight),
                                         gPresentParams.BackBufferFormat, D3DMULTISAMPLE_NONE, 0,
                                         FALSE, &gRenderTarget, nullptr))) {
    FatalError("内部エラー：レンダーターゲット作成に失敗しました。");
  }
}
