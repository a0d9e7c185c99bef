#include "platform/win32/messages.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/win32/child_picture.h"
#include "platform/win32/cursor.h"
#include "platform/win32/event_translation.h"
#include "platform/win32/focus_state.h"
#include "platform/win32/gone_windows.h"
#include "platform/win32/key_presses.h"
#include "platform/win32/main_thread.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/quit_signals.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/timer.h"
#include "platform/win32/window.h"
#include "platform/win32/window_record.h"

namespace {

// Never destroyed: the exit sequence still posts and removes messages.
auto& gQueue = *new std::deque<MSG>;

template <typename Work>
struct Keyed {
  const void* key;
  std::function<Work> run;
};
// Never destroyed, like the windows: the shutdown may run from atexit.
auto& gPumpTasks = *new std::vector<Keyed<void()>>;
auto& gEventSinks = *new std::vector<Keyed<void(const SDL_Event&)>>;

template <typename Work>
void RemoveKeyed(std::vector<Keyed<Work>>& list, const void* key) {
  std::erase_if(list, [key](const Keyed<Work>& item) { return item.key == key; });
}

template <typename Work>
void AddKeyed(std::vector<Keyed<Work>>& list, const void* key, std::function<Work> run) {
  RemoveKeyed(list, key);
  list.push_back(Keyed<Work>{key, std::move(run)});
}

constexpr int kWaitSliceMs = 10;

POINT CursorOnScreen() {
  POINT point{0, 0};
  GetCursorPos(&point);
  return point;
}

WPARAM ButtonFlags() {
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  SDL_Keymod modifiers = SDL_GetModState();
  WPARAM flags = 0;
  if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  if (modifiers & KMOD_SHIFT) flags |= MK_SHIFT;
  if (modifiers & KMOD_CTRL) flags |= MK_CONTROL;
  return flags;
}

// The window of an event, for the event kinds that have one.
WindowRecord* EventWindow(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return FindWindowRecordBySdlId(event.window.windowID);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return FindWindowRecordBySdlId(event.key.windowID);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return FindWindowRecordBySdlId(event.button.windowID);
    case SDL_MOUSEWHEEL:
      return FindWindowRecordBySdlId(event.wheel.windowID);
    default:
      return nullptr;
  }
}

// What the window manager did to a window behind the program's back.
void FollowWindowManager(const SDL_WindowEvent& event, WindowRecord& record) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      NoteActiveWindow(record.handle);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      NoteActiveWindow(nullptr);
      break;
    case SDL_WINDOWEVENT_MOVED:
      if (!record.fullScreen) {
        SDL_Point origin = PrimaryDisplayOrigin();
        int width = record.rect.right - record.rect.left;
        int height = record.rect.bottom - record.rect.top;
        record.rect.left = event.data1 - origin.x;
        record.rect.top = event.data2 - origin.y;
        record.rect.right = record.rect.left + width;
        record.rect.bottom = record.rect.top + height;
      }
      break;
    case SDL_WINDOWEVENT_RESIZED:
      // SDL can offer the maximise box only on a resizable window, but the window has no
      // sizing border: a size the user dragged to is put back.
      if (!(record.style & WS_THICKFRAME) && !record.fullScreen &&
          !(SDL_GetWindowFlags(record.sdl) & SDL_WINDOW_MAXIMIZED)) {
        SDL_SetWindowSize(record.sdl, record.rect.right - record.rect.left,
                          record.rect.bottom - record.rect.top);
      }
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // Without a compositor the X server keeps no picture of a covered window. The last frame
      // goes back at once: the game may draw nothing for a while (its script waits in a box).
      RepaintWindow(record.handle);
      break;
    default:
      break;
  }
}

void PostDestroy(HWND window) {
  gQueue.push_back(MSG{window, WM_DESTROY, 0, 0, timeGetTime(), CursorOnScreen()});
}

void PostDestroyToAllWindows() {
  for (HWND window : AllWindows()) PostDestroy(window);
}

// A window another client destroyed is told once, as Windows tells a window that is destroyed.
void PostDestroyToGoneWindows() {
  for (HWND window : AllWindows()) {
    WindowRecord* record = FindWindowRecord(window);
    if (record->gone || !SdlWindowGone(record->sdl)) continue;
    record->gone = true;
    PostDestroy(window);
  }
}

void QueueEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {  // the session asks the program to end
    PostDestroyToAllWindows();
    return;
  }
  if (event.type == SDL_SYSWMEVENT) {
    NoteWindowSystemEvent(event);
    return;
  }
  WindowRecord* record = EventWindow(event);
  if (record == nullptr) {
    // A sink may remove itself.
    std::vector<Keyed<void(const SDL_Event&)>> sinks = gEventSinks;
    for (auto& sink : sinks) sink.run(event);
    return;
  }
  if (event.type == SDL_WINDOWEVENT) FollowWindowManager(event.window, *record);
  if (record->enabled) NoteKeyPresses(event);
  int width = 0, height = 0;
  SDL_GetWindowSize(record->sdl, &width, &height);
  EventContext context{record->handle, CursorOnScreen(), width,
                       height,         ButtonFlags(),    timeGetTime()};
  std::optional<MSG> message = MessageForEvent(event, context);
  if (!message) return;
  if (message->message == WM_PAINT) {
    record->needsPaint = true;
  } else if (record->enabled || !IsUserInputMessage(message->message)) {
    gQueue.push_back(*message);
  }
}

void Pump() {
  RunHandedOffJob();
  if (SdlVideoStarted()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) QueueEvent(event);
    SettleHeldXError();
    PostDestroyToGoneWindows();
  }
  // Without a window the request stays for RunHandedOffJob, which ends the process.
  if (!AllWindows().empty() && TakeQuitSignal()) PostDestroyToAllWindows();
  // A task may remove itself.
  std::vector<Keyed<void()>> tasks = gPumpTasks;
  for (auto& task : tasks) task.run();
}

bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
  if (window != nullptr && message.hwnd != window) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return message.message >= filterMin && message.message <= filterMax;
}

// Windows hands out WM_PAINT only when nothing else is waiting, and for as long as the
// window stays invalid.
bool PendingPaint(HWND window, UINT filterMin, UINT filterMax, MSG* message) {
  for (HWND handle : AllWindows()) {
    WindowRecord* record = FindWindowRecord(handle);
    if (!record->needsPaint || !(record->style & WS_VISIBLE)) continue;
    MSG paint{handle, WM_PAINT, 0, 0, timeGetTime(), CursorOnScreen()};
    if (!Matches(paint, window, filterMin, filterMax)) continue;
    *message = paint;
    return true;
  }
  return false;
}

void WaitForEvents() {
  if (SdlVideoStarted()) {
    SDL_WaitEventTimeout(nullptr, kWaitSliceMs);
  } else {
    Sleep(kWaitSliceMs);
  }
}

}  // namespace

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  Pump();
  auto it = std::find_if(gQueue.begin(), gQueue.end(), [&](const MSG& queued) {
    return Matches(queued, window, filterMin, filterMax);
  });
  if (it != gQueue.end()) {
    if (message) *message = *it;
    if (removeFlags & PM_REMOVE) gQueue.erase(it);
    return TRUE;
  }
  MSG paint;
  if (!PendingPaint(window, filterMin, filterMax, &paint)) return FALSE;
  if (message) *message = paint;
  return TRUE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  MSG received;
  while (!PeekMessageA(&received, window, filterMin, filterMax, PM_REMOVE)) WaitForEvents();
  if (message) *message = received;
  return received.message == WM_QUIT ? FALSE : TRUE;
}

// Characters are made when the key event is read, so there is nothing left to translate.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr) return 0;
  WindowRecord* record = FindWindowRecord(message->hwnd);
  if (record == nullptr) return 0;
  return record->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) {
  gQueue.push_back(
      MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, timeGetTime(), POINT{0, 0}});
}

void RunModalLoop(HWND owner, const std::function<bool()>& finished) {
  BOOL wasDisabled = EnableWindow(owner, FALSE);
  QuitWithoutWindowHold hold;
  std::optional<int> quitCode;
  auto ended = [&] { return quitCode || QuitWithoutWindowWaiting() || finished(); };
  while (!ended()) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quitCode = static_cast<int>(message.wParam);
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (!ended()) WaitForEvents();
  }
  if (!wasDisabled) EnableWindow(owner, TRUE);
  // The loop outside has to see the quit too.
  if (quitCode) PostQuitMessage(*quitCode);
}

void DiscardQuitMessages() {
  std::erase_if(gQueue, [](const MSG& message) { return message.message == WM_QUIT; });
}

void AddPumpTask(const void* key, std::function<void()> task) {
  AddKeyed(gPumpTasks, key, std::move(task));
}

void RemovePumpTask(const void* key) { RemoveKeyed(gPumpTasks, key); }

void AddEventSink(const void* key, std::function<void(const SDL_Event&)> sink) {
  AddKeyed(gEventSinks, key, std::move(sink));
}

void RemoveEventSink(const void* key) { RemoveKeyed(gEventSinks, key); }

void ForgetMessagesFor(HWND window) {
  std::erase_if(gQueue, [window](const MSG& message) { return message.hwnd == window; });
}
