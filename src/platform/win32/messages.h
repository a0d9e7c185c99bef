// The thread's message queue: SDL's events become the window messages of the window they
// belong to; SIGTERM, SIGHUP and SIGINT become WM_DESTROY, so a killed game ends the way a
// destroyed window ends it.
#pragma once

#include <functional>

#include "platform/win32/types.h"

union SDL_Event;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_MOUSEWHEEL = 0x020A;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

constexpr int WHEEL_DELTA = 120;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr WORD LOWORD(uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM value) { return static_cast<short>(HIWORD(value)); }

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until a message arrives; 0 for WM_QUIT, else non-zero.
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
void PostQuitMessage(int exitCode);

// The modal loop of a box owned by `owner`: the owner is disabled (user input to it is
// dropped) and every other message still reaches its window procedure until `finished`
// returns true. WM_QUIT ends it sooner, as it ends the system's own modal loops, and is
// posted again for the loop outside. While no window exists, a quit request ends it too, and
// its action waits for the next pump (see quit_signals.h). A null owner just waits.
void RunModalLoop(HWND owner, const std::function<bool()>& finished);

// Drops every WM_QUIT waiting in the queue. Whoever ends the process calls it first: a quit
// that ended a box's modal loop was posted again, and left queued it would close at once any
// box shown on the way out.
void DiscardQuitMessages();

// Work done on the main thread whenever it pumps messages (a child window showing its newest
// picture). `key` tells who, for the removal.
void AddPumpTask(const void* key, std::function<void()> task);
void RemovePumpTask(const void* key);

// Events of SDL windows that are none of the layer's windows (a message box's own window) go
// to every sink while it is added; `key` tells who, for the removal.
void AddEventSink(const void* key, std::function<void(const SDL_Event&)> sink);
void RemoveEventSink(const void* key);
