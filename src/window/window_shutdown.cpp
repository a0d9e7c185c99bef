/*
 * Releases what CreateGameWindow set up, dependents before the device, as one step of the
 * program's exit.
 */
#include "window/window_shutdown.h"

#include "host/shutdown.h"
#include "platform/win32/timer.h"
#include "window/device_state.h"
#include "window/window_handle.h"

namespace {

template <typename T>
void ReleaseAndClear(T*& object) {
  if (object != nullptr) object->Release();
  // Clearing the pointer makes a second release of the same global do nothing.
  object = nullptr;
}

}  // namespace

void ReleaseGameWindow() {
  if (gHwnd == nullptr) return;
  if (gStartup.timerPeriodBegun) {
    // The flag is cleared first, so the period is ended at most once.
    gStartup.timerPeriodBegun = false;
    timeEndPeriod(gTimeCaps.wPeriodMin);
  }
  // What the device made goes first, so that nothing outlives it.
  ReleaseAndClear(gStateBlock2D);
  ReleaseAndClear(gRenderTarget);
  ReleaseAndClear(gDevice);
  ReleaseAndClear(gD3D);
}
