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

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  std::string mutexName(gModulePath);
  for (char& c : mutexName) {
    if (c == '\\') c = '_';
  }
  CreateMutexA(nullptr, TRUE, mutexName.c_str());
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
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
