#include "host/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/shutdown.h"
#include "platform/win32/codepage.h"
#include "platform/win32/main_thread.h"
#include "platform/win32/messages.h"
#include "platform/win32/msgbox.h"
#include "window/window_handle.h"

namespace {

constexpr int kFatalExitCode = -1;

struct PendingFatal {
  bool wide;
  char text[4096];
  WCHAR wideText[4096];
};
void ShowAndExit(void* context) {
  auto* fatal = static_cast<PendingFatal*>(context);
  // The process ends after the box, which waits for its answer.
  DiscardQuitMessages();
  if (fatal->wide) {
    MessageBoxW(gHwnd, fatal->wideText, u"エラー", MB_ICONERROR);
  } else {
    MessageBoxA(gHwnd, fatal->text, "エラー", MB_ICONERROR);
  }
  ExitAfterFatalError(kFatalExitCode);
}

// Worker threads never show the box or exit themselves: the main thread does both, so the
// shutdown never runs while it still uses the interpreter, the device or the audio engine.
[[noreturn]] void Finish(PendingFatal* fatal) {
  if (!IsMainThread()) HandOffToMainThread(ShowAndExit, fatal);
  ShowAndExit(fatal);
  std::abort();
}

}  // namespace

void FatalError(const char* format, ...) {
  thread_local PendingFatal fatal;
  va_list args;
  va_start(args, format);
  std::vsnprintf(fatal.text, sizeof fatal.text, format, args);
  va_end(args);
  fatal.wide = false;
  Finish(&fatal);
}

void FatalErrorUtf8(const char* text) {
  thread_local PendingFatal fatal;
  int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (n > 0 && n <= 4096) {
    MultiByteToWideChar(CP_UTF8, 0, text, -1, fatal.wideText, 4096);
  } else {
    // Too long: convert a prefix that fits and cut it at a whole character.
    size_t length = std::strlen(text);
    if (length > 4095) length = 4095;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    int units = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0);
    while (units > 4095) {
      length -= 1;
      units = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0);
    }
    MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), fatal.wideText, 4095);
    fatal.wideText[units] = 0;
  }
  fatal.wide = true;
  Finish(&fatal);
}
