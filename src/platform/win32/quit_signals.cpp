#include "platform/win32/quit_signals.h"

#include <SDL.h>
#include <signal.h>

#include <initializer_list>

#include "platform/win32/window_record.h"

namespace {

volatile sig_atomic_t gSignalled = 0;
volatile sig_atomic_t gInterruptIgnored = 0;
void (*gQuitWithoutWindow)() = nullptr;

void SetDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void OnQuitSignal(int signal) {
  if (signal == SIGINT && gInterruptIgnored) return;
  gSignalled = 1;
  SetDisposition(signal, SIG_DFL);
}

}  // namespace

void InstallQuitSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction inherited {};
    sigaction(signal, nullptr, &inherited);
    if (inherited.sa_handler != SIG_IGN) SetDisposition(signal, OnQuitSignal);
  }
}

void SetQuitWithoutWindowAction(void (*action)()) { gQuitWithoutWindow = action; }

bool TakeQuitSignal() {
  if (!gSignalled) return false;
  gSignalled = 0;
  return true;
}

void RunQuitWithoutWindow() {
  if (!gSignalled || gQuitWithoutWindow == nullptr || !AllWindows().empty()) return;
  TakeQuitSignal();
  gQuitWithoutWindow();
}

void IgnoreInterruptSignal(bool ignored) { gInterruptIgnored = ignored ? 1 : 0; }
