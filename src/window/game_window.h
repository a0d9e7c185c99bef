// The game window and its device.
#pragma once

#include <cstdint>

// Creates the window, the Direct3D object, the device, the 2D state block and the render
// target, then calls Game.initialize. A second call is a fatal error.
void CreateGameWindow(int32_t width, int32_t height);
