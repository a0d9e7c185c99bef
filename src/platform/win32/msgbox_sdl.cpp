#include "platform/win32/msgbox_sdl.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/win32/gone_windows.h"
#include "platform/win32/main_thread.h"
#include "platform/win32/messages.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/thread.h"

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
  int result = -1;
  if (!IsMainThread()) {
    result = ShowOnThisThread(data, &answer);
  } else {
    // The box waits on a thread of its own while the main thread keeps handling its messages,
    // as a box's modal loop does, the owner's if there is one: so the program still finds out
    // when its own connection to the display is lost, which SDL's copy, on a connection of
    // its own, does not.
    std::atomic<bool> done{false};
    std::thread box = StartThread([&] {
      result = ShowOnThisThread(data, &answer);
      done = true;
    });
    RunModalLoop(owner, [&] { return done.load(); });
    box.join();
  }
  if (result != 0) {
    // The copy may have failed because the display went away: the program then ends as a
    // lost display ends it, rather than taking that for the box's answer.
    if (IsMainThread()) ConfirmDisplayConnection();
    return 0;
  }
  return answer > 0 ? answer : set.escapeAnswer;
}
