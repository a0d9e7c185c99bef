// Between the window's client area and game coordinates: one to one in a window; in full
// screen through the centred letterboxed picture. 32-bit results, divisions truncated toward
// zero, as a script computing the same would.
#pragma once

#include "input/input_backend.h"

POINT ClientToGame(const PictureGeometry& picture, POINT client);
POINT GameToClient(const PictureGeometry& picture, POINT game);
