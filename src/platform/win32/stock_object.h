// GDI's stock objects. Only the black brush of the window classes is asked for.
#pragma once

#include "platform/win32/types.h"

struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;

constexpr int BLACK_BRUSH = 4;

// A handle that stands for the object (never to be deleted); null for an unknown index.
HGDIOBJ GetStockObject(int index);
