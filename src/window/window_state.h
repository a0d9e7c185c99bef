// The game window's state, one global each; zero, false or null until CreateGameWindow runs.
// The window handle itself is gHwnd (window/window_handle.h).
#pragma once

#include <cstdint>

extern int32_t gScreenWidth;  // the game size given to Game.window; never changed
extern int32_t gScreenHeight;
extern int32_t gDisplayWidth;  // the primary display, read once at window creation
extern int32_t gDisplayHeight;
extern int32_t gViewportWidth;  // the letterboxed picture in full screen
extern int32_t gViewportHeight;
extern bool gFullscreen;
// The player confirmed closing, or the window was destroyed; never cleared.
extern bool gQuitRequested;
// The last wheel message: -1 away from the user, +1 towards the user, 0 none. Read and
// cleared by UpdateInput.
extern int32_t gWheelDelta;
