// SDL's video subsystem, started on first use by whichever call of the layer needs it, and
// the mapping of the layer's screen coordinates (origin at the primary display's top-left
// corner, as on Windows) onto SDL's.
#pragma once

#include <SDL.h>

// False when no video driver could be started (then there is no display and no window).
bool EnsureSdlVideo();
bool SdlVideoStarted();
// Where the primary display's top-left corner lies in SDL's coordinates; (0, 0) without one.
SDL_Point PrimaryDisplayOrigin();
