#include "platform/win32/quit_signals.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t gSignalled = 0;

void OnQuitSignal(int) { gSignalled = 1; }

}  // namespace

void InstallQuitSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

bool TakeQuitSignal() {
  if (!gSignalled) return false;
  gSignalled = 0;
  return true;
}
