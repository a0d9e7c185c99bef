/*
 * Picks the answer of a message box: once text and caption are UTF-8 and the box is logged, a
 * scripted answer wins; otherwise, when a display seems usable, the drawn box and then SDL's box
 * are tried; failing those, the set's Escape answer is given. All calls share one count of
 * scripted answers used.
 */
#include "platform/win32/msgbox.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/gone_windows.h"
#include "platform/win32/msgbox_buttons.h"
#include "platform/win32/msgbox_log.h"
#include "platform/win32/msgbox_sdl.h"
#include "platform/win32/msgbox_window.h"

namespace {

// The next scripted answer, or 0 when none is left.
int NextScriptedAnswer() {
  static std::mutex lock;
  static size_t used = 0;
  std::lock_guard guard(lock);
  const char* list = std::getenv("HALVRIN_MSGBOX_ANSWERS");
  if (list == nullptr) return 0;
  std::string answers(list);
  size_t start = 0;
  // The environment is read on each call, and the `used` answers before are skipped by counting
  // commas: with "yes,no" and used 1, start becomes 4 and the word is "no".
  for (size_t i = 0; i < used && start != std::string::npos; ++i) {
    start = answers.find(',', start);
    if (start != std::string::npos) ++start;
  }
  // Running out, as after a trailing comma, leaves `used` unchanged; an unknown or empty word
  // still uses up its place and gives 0.
  if (start == std::string::npos || start >= answers.size()) return 0;
  ++used;
  std::string word = answers.substr(start, answers.find(',', start) - start);
  if (word == "yes") return IDYES;
  if (word == "no") return IDNO;
  if (word == "cancel") return IDCANCEL;
  if (word == "ok") return IDOK;
  return 0;
}

bool DisplayAvailable() {
  if (DisplayLost()) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    return false;
  }
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  const ButtonSet& set = ButtonSetOf(type);
  LoggedBox logged(caption, text, type);
  int answer = NextScriptedAnswer();
  bool unseen = false;
  // A scripted answer skips showing anything; 0 from either box means that box could not be shown.
  if (answer == 0 && DisplayAvailable()) {
    answer = ShowDrawnBox(owner, text, caption, set);
    if (answer == 0) answer = ShowSdlBox(owner, text, caption, type, set);
    // Neither box could be shown (SDL's needs X core fonts): the player is told on standard
    // error, as where there is no display.
    unseen = answer == 0;
  }
  if (answer == 0) answer = set.escapeAnswer;
  logged.Answered(answer, unseen);
  return answer;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return ShowBox(owner, AnsiToUtf8String(text ? text : ""),
                 AnsiToUtf8String(caption ? caption : ""), type);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return ShowBox(owner, Utf16ToUtf8String(text ? text : u""),
                 Utf16ToUtf8String(caption ? caption : u""), type);
}
