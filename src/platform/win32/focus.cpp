/*
 * Keeps the process's one active window. Activate sets it for a known window and raises that
 * window only on a change, NoteActiveWindow and ForgetActiveWindow set and clear it, and
 * foreground means active.
 */
#include "platform/win32/focus.h"

#include <SDL.h>

#include "platform/win32/focus_state.h"
#include "platform/win32/window_record.h"

namespace {

HWND gActive = nullptr;

HWND Activate(HWND window) {
  HWND previous = gActive;
  // An unknown window returns null and leaves the active window as it was.
  WindowRecord* record = FindRequestableWindowRecord(window);
  if (record == nullptr) return nullptr;
  if (gActive != window) SDL_RaiseWindow(record->sdl);
  gActive = window;
  return previous;
}

}  // namespace

void NoteActiveWindow(HWND window) { gActive = window; }

void ForgetActiveWindow(HWND window) {
  if (gActive == window) gActive = nullptr;
}

HWND SetFocus(HWND window) { return Activate(window); }

HWND SetActiveWindow(HWND window) { return Activate(window); }

HWND GetActiveWindow() { return gActive; }

HWND GetForegroundWindow() { return gActive; }
