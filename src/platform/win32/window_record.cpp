/*
 * Owns each window's record in a table keyed by handle and keeps the SDL window table in step.
 * Adding a record registers its SDL window under the new handle, and removing one unregisters it.
 * Lookups go by handle, or by SDL window id through a linear scan.
 */
#include "platform/win32/window_record.h"

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/win32/gone_windows.h"
#include "platform/win32/sdl_window.h"

namespace {

// Never destroyed, like the other window tables: the exit sequence still destroys windows.
auto& gRecords = *new std::map<HWND, std::unique_ptr<WindowRecord>>;
// Handles start at 0x10010 and step by 0x10, so the first window gets 0x10010 and the second
// 0x10020. A handle is never handed out twice.
uintptr_t gNextHandle = 0x10010;

}  // namespace

WindowRecord* AddWindowRecord(SDL_Window* sdl, WNDPROC procedure, DWORD style, DWORD exStyle,
                              const RECT& rect) {
  HWND handle = reinterpret_cast<HWND>(gNextHandle);
  gNextHandle += 0x10;
  auto record = std::make_unique<WindowRecord>(
      WindowRecord{handle, sdl, procedure, style, exStyle, rect, false, true, false, false});
  WindowRecord* added = record.get();
  gRecords[handle] = std::move(record);
  RegisterSdlWindow(handle, sdl);
  return added;
}

void RemoveWindowRecord(HWND window) {
  UnregisterSdlWindow(window);
  gRecords.erase(window);
}

WindowRecord* FindWindowRecord(HWND window) {
  auto it = gRecords.find(window);
  return it == gRecords.end() ? nullptr : it->second.get();
}

WindowRecord* FindRequestableWindowRecord(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record != nullptr && !SdlWindowGone(record->sdl) ? record : nullptr;
}

WindowRecord* FindWindowRecordBySdlId(uint32_t windowId) {
  for (const auto& [handle, record] : gRecords) {
    if (SDL_GetWindowID(record->sdl) == windowId) return record.get();
  }
  return nullptr;
}

// Callers get a copy, so they can destroy windows while walking it.
std::vector<HWND> AllWindows() {
  std::vector<HWND> handles;
  for (const auto& [handle, record] : gRecords) handles.push_back(handle);
  return handles;
}
