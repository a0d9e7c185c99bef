// Message boxes, drawn by the program itself (msgbox_window.h) so that their text never
// depends on the display server's fonts; SDL's own box only when that cannot be done. Every
// box is also written as one line of JSON (caption, text, buttons, icon, answer) to standard
// error or to the file named by HALVRIN_MSGBOX_LOG (msgbox_log.h), and can be answered by a
// script:
// HALVRIN_MSGBOX_ANSWERS holds answers ("yes", "no", "ok", "cancel") separated by commas, used
// one per box. With no display the box answers OK, else No (else Cancel), as it does where
// there is a display but neither box can be shown on it; the line of such a box also goes to
// standard error when the log is a file.
#pragma once

#include "platform/win32/types.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
