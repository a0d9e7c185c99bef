/*
 * Defines the window-state globals with their starting values of zero and false.
 */
#include "window/window_state.h"

int32_t gScreenWidth = 0;
int32_t gScreenHeight = 0;
int32_t gDisplayWidth = 0;
int32_t gDisplayHeight = 0;
int32_t gViewportWidth = 0;
int32_t gViewportHeight = 0;
bool gFullscreen = false;
bool gQuitRequested = false;
int32_t gWheelDelta = 0;
