// The buttons of each kind of message box and the answers the keyboard gives, as SDL's own
// box gives them: Enter picks the first button, Escape (and closing the box) the last.
#pragma once

#include "platform/win32/types.h"

struct BoxButton {
  int answer;         // IDOK, IDYES, ...
  const char* label;  // UTF-8
};

constexpr int kMaxBoxButtons = 2;

struct ButtonSet {
  const char* name;  // as the log names the kind of box
  BoxButton buttons[kMaxBoxButtons];
  int count;
  int returnAnswer;  // Enter
  int escapeAnswer;  // Escape, the close button, and the answer when no box can be shown
};

// The set for the button bits of a MB_* type; any kind not made here is an OK box.
const ButtonSet& ButtonSetOf(UINT type);
