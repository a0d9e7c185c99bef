// The picture of a message box, drawn with the program's own font stack (FreeType and the IPA
// fonts found through fontconfig), so that its text never depends on the fonts of the display
// server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/msgbox_buttons.h"
#include "platform/win32/msgbox_layout.h"

class FontFace;

// IPA Gothic at the size of the box's text, opened on first use; null when no font is found.
FontFace* MessageBoxFace();

// The layout of a box with that UTF-8 text and those buttons.
BoxLayout LayOutMessageBox(FontFace& face, const std::string& text, const ButtonSet& set,
                           const BoxLimits& limits);

struct ButtonLooks {
  int hovered = -1;  // the button under the pointer, -1 for none
  int held = -1;     // the button the mouse button went down on
};

// The box's pixels as 0x00RRGGBB, `layout.width` to a row, rows top-down. The button of the
// Enter answer has a border of its own.
std::vector<uint32_t> DrawMessageBox(const BoxLayout& layout, FontFace& face, const ButtonSet& set,
                                     const ButtonLooks& looks);
