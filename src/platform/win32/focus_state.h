// Which window the layer counts as active, kept by focus calls and by SDL's focus events.
#pragma once

#include "platform/win32/types.h"

// The window now holding the keyboard focus, or null when another application has it.
void NoteActiveWindow(HWND window);
// A window going away takes the focus with it.
void ForgetActiveWindow(HWND window);
