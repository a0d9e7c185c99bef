/*
 * Drives the game from one endless loop. Each pass presents the last frame, pumps messages, then
 * lets FrameSchedule choose between idling, sleeping a millisecond, or running Game.update into a
 * new frame. The program leaves only through Quit, which calls Game.finalize and ends the process.
 */
#include "window/frame_loop.h"

#include <mruby.h>

#include "host/shutdown.h"
#include "platform/win32/timer.h"
#include "script/engine.h"
#include "window/device_reset.h"
#include "window/device_state.h"
#include "window/frame.h"
#include "window/frame_schedule.h"
#include "window/game_hooks.h"
#include "window/message_pump.h"
#include "window/window_state.h"

namespace {

[[noreturn]] void Quit() {
  if (gDevice != nullptr) CallGameHook("finalize");
  ExitProgram(0);
}

void PresentOrReset() {
  // Only a lost device leads to a reset; any other result of Present is ignored.
  if (gDevice->Present(nullptr, nullptr, nullptr, nullptr) != D3DERR_DEVICELOST) return;
  ResetDevice();
  if (gQuitRequested) Quit();
}

void RunFrame() {
  BeginFrame();
  CallGameHook("update");
  gDevice->EndScene();
  BlitFrameToBackBuffer();
  mrb_garbage_collect(gMrb);
}

}  // namespace

void RunFrameLoop() {
  LoopClock clock(timeGetTime());
  FrameSchedule schedule(clock.Now(timeGetTime()));
  for (;;) {
    // Restoring the arena after each pass lets the objects made by this pass's hook calls be
    // collected instead of piling up in the arena.
    int arena = mrb_gc_arena_save(gMrb);
    PresentOrReset();
    // A quit seen by the pump ends the game before the schedule can run another frame.
    if (!PumpMessages()) Quit();
    switch (schedule.Pass(clock.Now(timeGetTime()))) {
      case PassKind::Idle:
        break;
      case PassKind::IdleWithSleep:
        Sleep(1);
        break;
      case PassKind::Frame:
        RunFrame();
        break;
    }
    mrb_gc_arena_restore(gMrb, arena);
  }
}
