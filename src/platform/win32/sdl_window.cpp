/*
 * Maps window handles to SDL windows in one map guarded by one mutex, so any thread may register,
 * drop or look up an entry.
 */
#include "platform/win32/sdl_window.h"

#include <mutex>
#include <unordered_map>

#include "platform/win32/gone_windows.h"

namespace {

std::mutex gRegistryLock;
// Never destroyed: the exit sequence still destroys windows.
auto& gWindows = *new std::unordered_map<HWND, SDL_Window*>;

}  // namespace

void RegisterSdlWindow(HWND hwnd, SDL_Window* window) {
  std::lock_guard lock(gRegistryLock);
  gWindows[hwnd] = window;
}

void UnregisterSdlWindow(HWND hwnd) {
  std::lock_guard lock(gRegistryLock);
  gWindows.erase(hwnd);
}

SDL_Window* SdlWindowFromHwnd(HWND hwnd) {
  SDL_Window* window = nullptr;
  {
    std::lock_guard lock(gRegistryLock);
    auto it = gWindows.find(hwnd);
    if (it != gWindows.end()) window = it->second;
  }
  // The gone check runs after the lock is released; a handle whose SDL window another client
  // destroyed reads as null.
  return window != nullptr && !SdlWindowGone(window) ? window : nullptr;
}

HWND HwndFromSdlWindow(SDL_Window* window) {
  std::lock_guard lock(gRegistryLock);
  for (const auto& [hwnd, sdl] : gWindows) {
    if (sdl == window) return hwnd;
  }
  return nullptr;
}
