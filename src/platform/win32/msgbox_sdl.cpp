#include "platform/win32/msgbox_sdl.h"

#include <SDL.h>

#include <atomic>
#include <thread>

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
  if (data.window == nullptr) {
    result = SDL_ShowMessageBox(&data, &answer);
  } else {
    // The box waits on a thread of its own while the owner keeps handling its messages, as
    // an owned box's modal loop does.
    std::atomic<bool> done{false};
    std::thread box = StartThread([&] {
      result = SDL_ShowMessageBox(&data, &answer);
      done = true;
    });
    RunModalLoop(owner, [&] { return done.load(); });
    box.join();
  }
  return result != 0 || answer <= 0 ? 0 : answer;
}
