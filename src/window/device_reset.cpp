/*
 * Recovers a lost Direct3D device. It brings the window forward, releases the render target and 2D
 * state block, waits until Reset succeeds, then rebuilds both; it stops early when message pumping
 * reports the player quit.
 */
#include "window/device_reset.h"

#include "graphics/draw_caches.h"
#include "platform/win32/focus.h"
#include "platform/win32/timer.h"
#include "window/device_state.h"
#include "window/message_pump.h"
#include "window/render_target.h"
#include "window/state_block.h"
#include "window/window_handle.h"

namespace {

void ReleaseDrawingState() {
  if (gStateBlock2D) gStateBlock2D->Release();
  gStateBlock2D = nullptr;
  if (gRenderTarget) gRenderTarget->Release();
  gRenderTarget = nullptr;
  // The cached texture and blend mode are forgotten, so the next draw sets them again on the reset
  // device.
  gBoundTexture = nullptr;
  gBlendModeCache = kBlendModeUnknown;
}

// False when the player quit while waiting.
bool ResetWhenPossible() {
  for (;;) {
    while (gDevice->TestCooperativeLevel() == D3DERR_DEVICELOST) {
      if (!PumpMessages()) return false;
      Sleep(1);
    }
    // A Reset that reports the device lost again goes back to waiting.
    if (gDevice->Reset(&gPresentParams) != D3DERR_DEVICELOST) return true;
  }
}

}  // namespace

void ResetDevice() {
  SetFocus(gHwnd);
  SetActiveWindow(gHwnd);
  if (!PumpMessages()) return;
  ReleaseDrawingState();
  if (!ResetWhenPossible()) return;
  CreateGameRenderTarget();
  Create2DStateBlock();
  gDevice->SetDialogBoxMode(TRUE);
}
