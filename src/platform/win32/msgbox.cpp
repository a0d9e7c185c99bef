#include "platform/win32/msgbox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/win32/codepage.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_window.h"

namespace {

struct Buttons {
  const char* name;
  int defaultAnswer;
};

Buttons ButtonsOf(UINT type) {
  switch (type & 0xF) {
    case MB_YESNO:
      return {"yesno", IDNO};
    case MB_OKCANCEL:
      return {"okcancel", IDCANCEL};
    default:
      return {"ok", IDOK};
  }
}

const char* IconName(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR:
      return "error";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONWARNING:
      return "warning";
    case MB_ICONINFORMATION:
      return "information";
    default:
      return "none";
  }
}

const char* AnswerName(int answer) {
  switch (answer) {
    case IDYES:
      return "yes";
    case IDNO:
      return "no";
    case IDCANCEL:
      return "cancel";
    default:
      return "ok";
  }
}

// The next scripted answer, or 0 when none is left.
int NextScriptedAnswer() {
  static std::mutex lock;
  static size_t used = 0;
  std::lock_guard guard(lock);
  const char* list = std::getenv("HALVRIN_MSGBOX_ANSWERS");
  if (list == nullptr) return 0;
  std::string answers(list);
  size_t start = 0;
  for (size_t i = 0; i < used && start != std::string::npos; ++i) {
    start = answers.find(',', start);
    if (start != std::string::npos) ++start;
  }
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
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    return false;
  }
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

int ShowSdlBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                                      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
  SDL_MessageBoxButtonData okCancel[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
  SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
       "OK"}};
  SDL_MessageBoxData data{};
  data.flags = (type & 0xF0) == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
               : (type & 0xF0) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                 : SDL_MESSAGEBOX_INFORMATION;
  data.window = SdlWindowFromHwnd(owner);
  data.title = caption.c_str();
  data.message = text.c_str();
  switch (type & 0xF) {
    case MB_YESNO:
      data.numbuttons = 2;
      data.buttons = yesNo;
      break;
    case MB_OKCANCEL:
      data.numbuttons = 2;
      data.buttons = okCancel;
      break;
    default:
      data.numbuttons = 1;
      data.buttons = ok;
  }
  int answer = 0;
  int result = -1;
  if (data.window == nullptr) {
    result = SDL_ShowMessageBox(&data, &answer);
  } else {
    // The box waits on a thread of its own while the owner keeps handling its messages, as
    // an owned box's modal loop does.
    std::atomic<bool> done{false};
    std::thread box([&] {
      result = SDL_ShowMessageBox(&data, &answer);
      done = true;
    });
    RunModalLoop(owner, [&] { return done.load(); });
    box.join();
  }
  return result != 0 || answer <= 0 ? 0 : answer;
}

void LogBox(const std::string& caption, const std::string& text, UINT type, int answer) {
  nlohmann::json line = {{"caption", caption},
                         {"text", text},
                         {"buttons", ButtonsOf(type).name},
                         {"icon", IconName(type)},
                         {"answer", AnswerName(answer)}};
  std::string out = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const char* logPath = std::getenv("HALVRIN_MSGBOX_LOG");
  FILE* log = logPath ? std::fopen(logPath, "ae") : nullptr;
  std::fputs(out.c_str(), log ? log : stderr);
  if (log) std::fclose(log);
}

int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  int answer = NextScriptedAnswer();
  if (answer == 0 && DisplayAvailable()) answer = ShowSdlBox(owner, text, caption, type);
  if (answer == 0) answer = ButtonsOf(type).defaultAnswer;
  LogBox(caption, text, type, answer);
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
