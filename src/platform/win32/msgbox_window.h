// The message box as a window of its own, drawn by the program, modal over its owner: the
// owner takes no user input until it is answered, while the owner's other messages still
// reach its window procedure.
#pragma once

#include <string>

#include "platform/win32/msgbox_buttons.h"
#include "platform/win32/types.h"

// The answer; 0 when the box cannot be shown this way (no video, no font, not on the main
// thread, which alone may make windows).
int ShowDrawnBox(HWND owner, const std::string& text, const std::string& caption,
                 const ButtonSet& set);
