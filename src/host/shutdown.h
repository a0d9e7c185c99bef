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

// The end of a fatal error once its box is closed: the process ends with `exitCode`. During
// the shutdown itself the remaining steps still run first, none of them twice.
[[noreturn]] void ExitAfterFatalError(int exitCode);

// A quit signal while no window is open: the program ends with status 0 through the shutdown,
// as an `exit` would; during the shutdown there is nothing left to do.
void ExitOnQuitSignal();
