// Switching between the window and full screen: a borderless window over the primary display
// whose back buffer has the display's size. The device stays in windowed presentation.
#pragma once

// Each does nothing when the display is already in the requested mode, or before the window
// and its device exist.
void EnterFullscreen();
void LeaveFullscreen();
