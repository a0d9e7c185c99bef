// The exit sequence, run once at every exit that goes through the runtime library.
#pragma once

// What start-up has done, so the shutdown undoes exactly that.
struct StartupRecord {
  bool instanceAllowed;  // the single-instance guard let this process start
  bool comInitialized;
  bool databaseLoaded;
  bool timerPeriodBegun;
};
extern StartupRecord gStartup;

extern bool gKeepLicensePage;

void ShutdownApp();

// The program's way out: the shutdown, then the runtime's exit with `status`. The shutdown runs
// first because the runtime's exit handlers run in the reverse order of their registration:
// every library loaded after start-up (the GL driver, fontconfig...) would already be torn down
// by the time the handler registered at start-up ran, and the shutdown may still show a box.
[[noreturn]] void ExitProgram(int status);

// The end of a fatal error once its box is closed: the process ends with `exitCode`. During
// the shutdown itself the remaining steps still run first, none of them twice.
[[noreturn]] void ExitAfterFatalError(int exitCode);

// The connection to the display is lost: the process ends with status 1 once the shutdown,
// which no longer uses the display, has saved the database.
[[noreturn]] void ExitAfterLostDisplay();

// A quit signal while no window is open: the program ends with status 0 through the shutdown,
// as an `exit` would; during the shutdown there is nothing left to do.
void ExitOnQuitSignal();
