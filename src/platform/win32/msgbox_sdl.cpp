#include "platform/win32/msgbox_sdl.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/win32/gone_windows.h"
#include "platform/win32/main_thread.h"
#include "platform/win32/messages.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/quit_signals.h"
#include "platform/win32/sdl_window.h"

namespace {

Uint32 IconFlags(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR:
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

// The program's process while this thread shows SDL's box, else 0. Read in the copy that fork
// makes of the thread: the forks of other threads (none of them a box) are left alone.
thread_local pid_t tBoxParent = 0;

// SDL shows its box on X from a copy of the process made by fork, which this thread then waits
// for. The copy must not outlive the program however the program ends (a lost display, a fatal
// error on another thread, a kill): the kernel kills it once the thread that made it ends, and
// that thread waits for the copy as long as the program runs.
void EndCopyWithTheProgram() {
  if (tBoxParent == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program ended before the line above could take effect.
  if (getppid() != tBoxParent) _exit(1);
}

int ShowOnThisThread(const SDL_MessageBoxData& data, int* answer) {
  static const bool registered = pthread_atfork(nullptr, nullptr, EndCopyWithTheProgram) == 0;
  (void)registered;
  tBoxParent = getpid();
  const int result = SDL_ShowMessageBox(&data, answer);
  tBoxParent = 0;
  return result;
}

// A box shown on a thread of its own, shared by that thread and the one waiting for it.
struct BoxRun {
  const SDL_MessageBoxData* data;
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  int result = -1;
  int answer = 0;
};

// An SDL thread, so that SDL frees what it keeps for the thread (the error of a box that could
// not be shown) when the thread ends.
int RunBoxThread(void* context) {
  std::unique_ptr<std::shared_ptr<BoxRun>> owned(static_cast<std::shared_ptr<BoxRun>*>(context));
  BoxRun& run = **owned;
  int answer = 0;
  const int result = ShowOnThisThread(*run.data, &answer);
  std::lock_guard hold(run.lock);
  run.result = result;
  run.answer = answer;
  run.done = true;
  run.finished.notify_all();
  return 0;
}

// Shows the box on a thread of its own while the main thread keeps handling its messages, as a
// box's modal loop does, the owner's if there is one: so the program still finds out when its
// own connection to the display is lost, which SDL's copy, on a connection of its own, does not.
// The thread is detached: the process may end while it waits (a lost display), or just after it
// has ended, and leaves it behind either way.
int ShowBesideModalLoop(HWND owner, const SDL_MessageBoxData& data, int* answer) {
  auto run = std::make_shared<BoxRun>();
  run->data = &data;
  auto* context = new std::shared_ptr<BoxRun>(run);
  SDL_Thread* thread = nullptr;
  WithQuitSignalsBlocked([&] { thread = SDL_CreateThread(RunBoxThread, "message box", context); });
  if (thread == nullptr) {
    delete context;
    return ShowOnThisThread(data, answer);
  }
  SDL_DetachThread(thread);
  RunModalLoop(owner, [&] {
    std::lock_guard hold(run->lock);
    return run->done;
  });
  // A quit ends the loop, not the box: its answer is still waited for.
  std::unique_lock hold(run->lock);
  run->finished.wait(hold, [&] { return run->done; });
  *answer = run->answer;
  return run->result;
}

}  // namespace

int ShowSdlBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
               const ButtonSet& set) {
  SDL_MessageBoxButtonData buttons[kMaxBoxButtons] = {};
  for (int i = 0; i < set.count; ++i) {
    const BoxButton& button = set.buttons[i];
    buttons[i].buttonid = button.answer;
    buttons[i].text = button.label;
    if (button.answer == set.returnAnswer) {
      buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    }
    if (button.answer == set.escapeAnswer) {
      buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
  }
  SDL_MessageBoxData data{};
  data.flags = IconFlags(type);
  data.window = SdlWindowFromHwnd(owner);
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = set.count;
  data.buttons = buttons;
  int answer = 0;
  const int result =
      IsMainThread() ? ShowBesideModalLoop(owner, data, &answer) : ShowOnThisThread(data, &answer);
  if (result != 0) {
    // The copy may have failed because the display went away: the program then ends as a
    // lost display ends it, rather than taking that for the box's answer.
    if (IsMainThread()) ConfirmDisplayConnection();
    return 0;
  }
  return answer > 0 ? answer : set.escapeAnswer;
}
