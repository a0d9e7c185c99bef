#include "host/shutdown.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "audio/audio_engine.h"
#include "host/app_paths.h"
#include "platform/win32/com.h"
#include "platform/win32/files.h"
#include "platform/win32/main_thread.h"
#include "platform/win32/messages.h"
#include "platform/win32/msgbox_log.h"
#include "script/engine.h"
#include "services/database.h"
#include "services/license_page.h"
#include "services/share_channel.h"
#include "window/window_shutdown.h"

StartupRecord gStartup;
bool gKeepLicensePage = false;

namespace {

void CloseInterpreter() {
  if (gMrb == nullptr) return;
  mrb_state* mrb = gMrb;
  gMrb = nullptr;
  mrb_close(mrb);
}

void EndCom() {
  if (!gStartup.comInitialized) return;
  gStartup.comInitialized = false;
  CoUninitialize();
}

void SaveDatabaseIfLoaded() {
  if (gStartup.databaseLoaded) SaveDatabase();
}

void RemoveLicensePage() {
  char path[MAX_FULL_PATH];
  if (gKeepLicensePage || !LicensePagePath(path, sizeof path)) return;
  DeleteFileA(path);
}

// In order. Subsystems that start something at start-up add the step that ends it here. The
// database is saved as soon as no script can change it any more, before any step that talks to
// the display: a display that fails there (a driver's crash, a lost connection whose handler
// ends the process from inside the step) cannot lose the save.
void (*const kShutdownSteps[])() = {
    CloseInterpreter,      SaveDatabaseIfLoaded,     ReleaseGameWindow,
    DestroyMasteringVoice, ReleaseAudioEngine,       EndCom,
    RemoveLicensePage,     CloseSharedChannelAtExit,
};
constexpr int kShutdownStepCount = sizeof kShutdownSteps / sizeof kShutdownSteps[0];

bool gShutdownRunning = false;
int gNextShutdownStep = 0;

void RunRemainingShutdownSteps() {
  // They end what the program's own process started: a copy of it made by fork (SDL shows its
  // box from one) shares the database file, the display connection and the rest, and ending any
  // of them there would end them for the program.
  if (InForkedCopy()) return;
  while (gNextShutdownStep < kShutdownStepCount) kShutdownSteps[gNextShutdownStep++]();
}

}  // namespace

void ShutdownApp() {
  if (!gStartup.instanceAllowed || gShutdownRunning) return;
  gShutdownRunning = true;
  // Its steps may show boxes (the database not saved).
  DiscardQuitMessages();
  RunRemainingShutdownSteps();
}

void ExitProgram(int status) {
  ShutdownApp();
  std::exit(status);
}

namespace {

// The shutdown, begun or finished here, then the end of the process without the runtime's exit
// handlers.
[[noreturn]] void FinishShutdownAndExitNow(int status) {
  if (gShutdownRunning) {
    RunRemainingShutdownSteps();
  } else {
    ShutdownApp();
  }
  // The boxes still open are written as the exit handlers would have written them.
  LogUnansweredBoxes();
  std::fflush(nullptr);
  _exit(status & 0xFF);
}

}  // namespace

void ExitAfterFatalError(int exitCode) {
  if (!gShutdownRunning) ExitProgram(exitCode);
  // The shutdown may be running inside exit(), which may not be called again: finish it here.
  FinishShutdownAndExitNow(exitCode);
}

void ExitAfterLostDisplay() {
  std::fputs("The connection to the display was lost.\n", stderr);
  // The exit handlers of the libraries loaded after start-up (the GL driver's) may still use the
  // connection: none of them runs. The shutdown itself uses it no more.
  FinishShutdownAndExitNow(1);
}

void ExitOnQuitSignal() {
  if (!gShutdownRunning) ExitProgram(0);
}
