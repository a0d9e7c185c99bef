#include "platform/win32/msgbox_window.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/win32/gone_windows.h"
#include "platform/win32/key_state.h"
#include "platform/win32/main_thread.h"
#include "platform/win32/messages.h"
#include "platform/win32/msgbox_draw.h"
#include "platform/win32/msgbox_input.h"
#include "platform/win32/msgbox_placement.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/x_window_changes.h"

namespace {

// The SDL window an event is about; 0 for events about none.
Uint32 WindowOfEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    default:
      return 0;
  }
}

class BoxWindow {
 public:
  BoxWindow(SDL_Window* window, FontFace& face, const ButtonSet& set, BoxLayout layout)
      : window_(window),
        id_(SDL_GetWindowID(window)),
        face_(face),
        set_(set),
        layout_(std::move(layout)),
        input_(set, layout_.buttons) {}

  int Answer() const { return answer_; }

  void Draw() {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    std::vector<uint32_t> pixels =
        DrawMessageBox(layout_, face_, set_, ButtonLooks{input_.Hovered(), input_.Held()});
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), layout_.width, layout_.height, 32,
                                           layout_.width * 4, SDL_PIXELFORMAT_RGB888);
    if (picture == nullptr) return;
    // A window manager may have made the window larger than asked.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0xF0, 0xF0, 0xF0));
    SDL_BlitSurface(picture, nullptr, target, nullptr);
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(window_);
  }

  void Handle(const SDL_Event& event) {
    if (WindowOfEvent(event) != id_) return;
    switch (event.type) {
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
      case SDL_KEYDOWN:
        if (!event.key.repeat) input_.KeyDown(event.key.keysym.sym, KeyPressBeganWithAlt(event));
        break;
      case SDL_KEYUP:
        Answered(input_.KeyUp(event.key.keysym.sym));
        break;
      case SDL_MOUSEMOTION:
        if (input_.PointerMoved(event.motion.x, event.motion.y)) Draw();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        input_.PointerMoved(event.button.x, event.button.y);
        input_.LeftButtonDown(event.button.x, event.button.y);
        Draw();
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        Answered(input_.LeftButtonUp(event.button.x, event.button.y));
        Draw();
        break;
      default:
        break;
    }
  }

 private:
  void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        Answered(set_.escapeAnswer);
        break;
      case SDL_WINDOWEVENT_LEAVE:
        input_.PointerMoved(-1, -1);
        Draw();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        Draw();
        break;
      default:
        break;
    }
  }

  void Answered(int answer) {
    if (answer_ == 0) answer_ = answer;
  }

  SDL_Window* const window_;
  const Uint32 id_;
  FontFace& face_;
  const ButtonSet& set_;
  const BoxLayout layout_;
  BoxInput input_;
  int answer_ = 0;
};

}  // namespace

int ShowDrawnBox(HWND owner, const std::string& text, const std::string& caption,
                 const ButtonSet& set) {
  if (!IsMainThread() || !EnsureSdlVideo()) return 0;
  FontFace* face = MessageBoxFace();
  if (face == nullptr) return 0;
  SDL_Window* ownerWindow = SdlWindowFromHwnd(owner);
  const SDL_Rect screen = BoxScreen(ownerWindow);
  BoxLayout layout = LayOutMessageBox(*face, text, set, LimitsForScreen(screen.w, screen.h));
  const SDL_Point at = FramelessBoxPosition(ownerWindow, screen, layout.width, layout.height);
  SDL_Window* window =
      SDL_CreateWindow(caption.c_str(), at.x, at.y, layout.width, layout.height, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return 0;
  FrameCentring centring(window, ownerWindow, screen);

  BoxWindow box(window, *face, set, std::move(layout));
  // SDL may draw a window's surface through a renderer, making the window anew the first
  // time and dropping its link to the owner: the surface is made first.
  box.Draw();
  WatchWindow(window);
  if (ownerWindow != nullptr) SDL_SetWindowModalFor(window, ownerWindow);
  AddEventSink(&box, [&box](const SDL_Event& event) { box.Handle(event); });
  // Another client may destroy the box's window as it is shown: SDL's own show would wait for it
  // without end.
  SetSdlWindowVisible(window, true);
  SDL_RaiseWindow(window);
  box.Draw();
  // A box whose window another client destroyed can no longer be answered.
  RunModalLoop(owner, [&box, window] { return box.Answer() != 0 || SdlWindowGone(window); });
  RemoveEventSink(&box);
  // SDL waits for the server to unmap a window it destroys, which may never happen to a window
  // that is gone already: that one is left to SDL.
  if (!SdlWindowGone(window)) {
    NoteWindowDestroyed(window);
    SDL_DestroyWindow(window);
  }
  // A quit request that ended the loop without a window is acted on now that the box is gone.
  RunHandedOffJob();
  // As when a box closes on Windows, its owner becomes the active window again, if it is
  // still there.
  if (SDL_Window* stillThere = SdlWindowFromHwnd(owner)) SDL_RaiseWindow(stillThere);
  // A quit ends the loop unanswered: the box closes as its close button would.
  return box.Answer() != 0 ? box.Answer() : set.escapeAnswer;
}
