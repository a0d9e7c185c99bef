#include "platform/win32/quit_signals.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>

#include "platform/win32/msgbox_log.h"
#include "platform/win32/window_record.h"

namespace {

// Set by the handler and taken by the main thread: only a lock-free atomic may be touched from
// a handler and still order what the main thread sees.
std::atomic<bool> gSignalled{false};
std::atomic<bool> gInterruptIgnored{false};
static_assert(std::atomic<bool>::is_always_lock_free);
void (*gQuitWithoutWindow)() = nullptr;
// Main thread only: boxes may open inside a box's modal loop.
int gQuitWithoutWindowHolds = 0;

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

void SetDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// The process ends by the signal itself, as if the program had no handler, once the lines of
// the boxes still open are out.
void OnSecondQuitSignal(int signal) {
  LogUnansweredBoxes();
  SetDisposition(signal, SIG_DFL);
  raise(signal);
}

void OnQuitSignal(int signal) {
  if (signal == SIGINT && gInterruptIgnored.load()) return;
  gSignalled.store(true);
  SetDisposition(signal, OnSecondQuitSignal);
}

}  // namespace

void InstallQuitSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (int signal : kQuitSignals) {
    struct sigaction inherited {};
    sigaction(signal, nullptr, &inherited);
    if (inherited.sa_handler != SIG_IGN) SetDisposition(signal, OnQuitSignal);
  }
}

void SetQuitWithoutWindowAction(void (*action)()) { gQuitWithoutWindow = action; }

bool TakeQuitSignal() { return gSignalled.exchange(false); }

bool QuitWithoutWindowWaiting() {
  return gSignalled.load() && gQuitWithoutWindow != nullptr && AllWindows().empty();
}

void RunQuitWithoutWindow() {
  if (gQuitWithoutWindowHolds > 0 || !QuitWithoutWindowWaiting()) return;
  TakeQuitSignal();
  gQuitWithoutWindow();
}

QuitWithoutWindowHold::QuitWithoutWindowHold() { ++gQuitWithoutWindowHolds; }

QuitWithoutWindowHold::~QuitWithoutWindowHold() { --gQuitWithoutWindowHolds; }

void IgnoreInterruptSignal(bool ignored) { gInterruptIgnored.store(ignored); }

void WithQuitSignalsBlocked(const std::function<void()>& start) {
  sigset_t quit;
  sigemptyset(&quit);
  for (int signal : kQuitSignals) sigaddset(&quit, signal);
  struct Restore {
    sigset_t saved;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &saved, nullptr); }
  } restore{};
  pthread_sigmask(SIG_BLOCK, &quit, &restore.saved);
  start();
}
