// The window's step of the exit sequence.
#pragma once

// When a window exists: ends the timer period begun with it and releases the device, then the
// Direct3D object.
void ReleaseGameWindow();
