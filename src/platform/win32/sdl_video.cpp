#include "platform/win32/sdl_video.h"

#include <SDL.h>

#include "platform/win32/gone_windows.h"
#include "platform/win32/quit_signals.h"

namespace {

bool gStarted = false;

}  // namespace

bool EnsureSdlVideo() {
  if (gStarted) return true;
  // Termination signals are the program's own; closing the last window asks the player first
  // instead of quitting.
  InstallQuitSignalHandlers();
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  gStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (gStarted) StartNotingGoneWindows();
  return gStarted;
}

bool SdlVideoStarted() { return gStarted; }

SDL_Point PrimaryDisplayOrigin() {
  SDL_Rect bounds{};
  if (!gStarted || SDL_GetDisplayBounds(0, &bounds) != 0) return SDL_Point{0, 0};
  return SDL_Point{bounds.x, bounds.y};
}
