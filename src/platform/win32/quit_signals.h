// SIGTERM, SIGHUP and SIGINT ask the program to end. They are the main thread's to take: every
// other thread the program starts, its own or a library's, blocks them, so that the kernel hands
// them to the main thread, whose waits they cut short. While a window exists, the message queue
// turns such a request into WM_DESTROY, the way closing the window does; before that (or after
// the last window is gone) the main thread runs the action the program set, at its next pump,
// sleep slice or wait. The handlers only raise a flag. A second signal ends the process at
// once, as the default action does, so a stuck program can still be stopped; it only writes
// the log lines of the message boxes still open first.
#pragma once

#include <functional>

// Installs the handlers, once, and tells SDL to install none of its own: called before any
// SDL subsystem starts. A signal the process was started ignoring (nohup) stays ignored.
void InstallQuitSignalHandlers();
// What the main thread does with a quit request taken while no window exists. Without one,
// the request waits for a window.
void SetQuitWithoutWindowAction(void (*action)());
// True once for each request.
bool TakeQuitSignal();
// On the main thread, with no window: takes a pending request and runs the action, unless a
// hold lives.
void RunQuitWithoutWindow();
// Whether a request is pending that the action is to take (no window exists).
bool QuitWithoutWindowWaiting();
// A box's modal loop holds the action while it runs: the request ends the loop instead, and the
// action runs at the next pump, once the box has left the screen, so that no box it leads to
// (the shutdown's) opens over it. On the main thread.
class QuitWithoutWindowHold {
 public:
  QuitWithoutWindowHold();
  ~QuitWithoutWindowHold();
  QuitWithoutWindowHold(const QuitWithoutWindowHold&) = delete;
  QuitWithoutWindowHold& operator=(const QuitWithoutWindowHold&) = delete;
};
// Ctrl+C (SIGINT) is ignored while `ignored` is set, as a console asks for.
void IgnoreInterruptSignal(bool ignored);
// Runs `start` with the quit signals blocked in the calling thread: every thread it starts, and
// every thread those start, keeps them blocked. Around each call that may start threads.
void WithQuitSignalsBlocked(const std::function<void()>& start);
