/*
 * Chooses a player by the file's extension. It also holds the helpers both players share: the
 * current screen state for placing the picture, and the one-message pump their loops call on each
 * pass.
 */
#include "movie/movie_player.h"

#include <cstring>

#include "host/datafile.h"
#include "host/fatal.h"
#include "movie/movie_layout.h"
#include "platform/win32/messages.h"
#include "window/device_state.h"
#include "window/window_state.h"

void PlayMovie(const char* name, bool skippable, float volume) {
  // The players draw on the device: there is none before Game.window.
  if (gDevice == nullptr) FatalError("ウィンドウがまだ作成されていません！");
  char extension[260];
  GetFileExtension(name, extension);
  gDevice->EndScene();
  // Any other extension, or none, goes to the system player.
  if (std::strcmp(extension, "kvf") == 0) {
    PlayKvfMovie(name, skippable, volume);
  } else {
    PlaySystemMovie(name, skippable, volume);
  }
}

MovieScreen CurrentMovieScreen() {
  return MovieScreen{gFullscreen,    gScreenWidth,   gScreenHeight,  gDisplayWidth,
                     gDisplayHeight, gViewportWidth, gViewportHeight};
}

bool HandleOneMessage() {
  MSG message;
  // Peeking first keeps GetMessageA from blocking: it is called only when a message is waiting,
  // and it removes that message.
  if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    GetMessageA(&message, nullptr, 0, 0);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return !gQuitRequested;
}
