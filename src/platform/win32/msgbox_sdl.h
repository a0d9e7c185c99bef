// SDL's own message box, for when the program cannot draw one itself. It draws with the
// display server's fonts, which may lack Japanese.
#pragma once

#include <string>

#include "platform/win32/msgbox_buttons.h"
#include "platform/win32/types.h"

// The answer (the Escape answer when the box was closed without one), or 0 when the box could
// not be shown.
int ShowSdlBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
               const ButtonSet& set);
