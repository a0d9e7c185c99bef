// The process-wide maps and the application-lifetime object, defined together in this one
// file because their order matters: the maps are constructed first and so destroyed last,
// which lets the shutdown still save the database when it runs from the lifetime object's exit
// handler, the net for a way out other than the program's own (ExitProgram).
#include "host/app_paths.h"
#include "host/archive.h"
#include "host/shutdown.h"
#include "platform/win32/gone_windows.h"
#include "platform/win32/main_thread.h"
#include "platform/win32/quit_signals.h"
#include "rubyext/exit.h"
#include "services/database.h"

#include <cstdlib>

std::unordered_map<std::string, std::string> gDatabase;
std::unordered_map<std::string, ArchiveEntry> gArchiveIndex;
std::unordered_map<std::string, uint32_t> gArchiveBuildList;

namespace {

void ExitAppLifetime() { ShutdownApp(); }

void InitAppLifetime() {
  MarkMainThread();
  // Before anything can start an SDL subsystem, which would otherwise take the signals.
  InstallQuitSignalHandlers();
  SetQuitWithoutWindowAction(ExitOnQuitSignal);
  SetKernelExitAction(ExitProgram);
  SetDisplayLostAction(ExitAfterLostDisplay);
  InitPaths();
  std::atexit(ExitAppLifetime);
}

struct AppLifetime {
  AppLifetime() { InitAppLifetime(); }
};

AppLifetime gAppLifetime;

}  // namespace
