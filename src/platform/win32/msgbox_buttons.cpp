/*
 * Maps the button bits of a box type to one of three fixed sets, masking the icon bits off first,
 * so MB_YESNO | MB_ICONQUESTION (0x24) gives the Yes/No set.
 */
#include "platform/win32/msgbox_buttons.h"

#include "platform/win32/msgbox.h"

namespace {

constexpr UINT kButtonBits = 0xF;

constexpr ButtonSet kOk{"ok", {{IDOK, "OK"}}, 1, IDOK, IDOK};
constexpr ButtonSet kOkCancel{"okcancel", {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, 2, IDOK, IDCANCEL};
constexpr ButtonSet kYesNo{"yesno", {{IDYES, "Yes"}, {IDNO, "No"}}, 2, IDYES, IDNO};

}  // namespace

const ButtonSet& ButtonSetOf(UINT type) {
  switch (type & kButtonBits) {
    case MB_YESNO:
      return kYesNo;
    case MB_OKCANCEL:
      return kOkCancel;
    default:
      return kOk;
  }
}
