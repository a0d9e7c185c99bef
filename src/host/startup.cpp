#include "host/startup.h"

#include <cstring>
#include <string>

#include "audio/audio_engine.h"
#include "host/app_paths.h"
#include "host/archive.h"
#include "host/shutdown.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/mutex.h"
#include "rubyext/utf8.h"
#include "script/engine.h"
#include "services/database.h"

namespace {

// The guard is a mutex named after the executable's path. Its handle is never closed: the
// mutex stands until the process ends.
bool ClaimSingleInstance() {
  std::string mutexName(gModulePath);
  for (char& c : mutexName) {
    if (c == '\\') c = '_';
  }
  CreateMutexA(nullptr, TRUE, mutexName.c_str());
  return GetLastError() != ERROR_ALREADY_EXISTS;
}

// A longer command line is cut to the buffer, but never inside a character: a broken one at the
// end would make the last word unusable as text.
size_t CommandLinePrefixLength(const char* line, size_t limit) {
  size_t length = std::strlen(line);
  if (length <= limit) return length;
  size_t kept = limit;
  while (kept > 0 &&
         !Utf8IsCharBoundary(line, static_cast<mrb_int>(length), static_cast<mrb_int>(kept)))
    --kept;
  return kept;
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  if (!ClaimSingleInstance()) {
    MessageBoxA(nullptr, "このプログラムは二重起動できません。", "起動エラー", MB_ICONERROR);
    return 0;
  }
  gStartup.instanceAllowed = true;

  size_t kept = CommandLinePrefixLength(commandLine, sizeof gCommandLine - 1);
  std::memcpy(gCommandLine, commandLine, kept);
  gCommandLine[kept] = '\0';

  LoadArchiveIndex();
  LoadDatabase();
  InitAudio();
  RegisterRubyApi();
  RunScriptFile("root.rb");
  return 0;
}
