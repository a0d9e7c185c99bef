#include "host/startup.h"

#include <cstring>
#include <string>

#include "audio/audio_engine.h"
#include "host/app_paths.h"
#include "host/archive.h"
#include "host/shutdown.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/mutex.h"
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

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  if (!ClaimSingleInstance()) {
    MessageBoxA(nullptr, "このプログラムは二重起動できません。", "起動エラー", MB_ICONERROR);
    return 0;
  }
  gStartup.instanceAllowed = true;

  std::strncpy(gCommandLine, commandLine, sizeof gCommandLine - 1);
  gCommandLine[sizeof gCommandLine - 1] = '\0';

  LoadArchiveIndex();
  LoadDatabase();
  InitAudio();
  RegisterRubyApi();
  RunScriptFile("root.rb");
  return 0;
}
