// How the device presents: on the vertical blank when the display's refresh rate is a
// multiple of 60 Hz (a display that reports 0 Hz counts as one), at once otherwise, so that
// a 60-frames-a-second game neither tears at 60 Hz nor stutters at 75 Hz.
#pragma once

#include "platform/d3d9.h"

UINT PresentationIntervalFor(UINT refreshRate);
// The presentation parameters of a window of the game's size.
D3DPRESENT_PARAMETERS WindowedPresentParams(UINT width, UINT height, HWND window, UINT refreshRate);
