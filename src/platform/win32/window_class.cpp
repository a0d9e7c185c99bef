/*
 * Keeps the registered window classes by name, each with its procedure and icon. RegisterClassA
 * fills the table and FindWindowClass reads it.
 */
#include <map>
#include <string>

#include "platform/win32/window.h"
#include "platform/win32/window_class_registry.h"

namespace {

// Never destroyed: the exit sequence still unregisters classes.
auto& gClasses = *new std::map<std::string, WindowClassInfo>;

constexpr ATOM kFirstAtom = 0xC000;

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->lpfnWndProc == nullptr) {
    return 0;
  }
  auto [it, added] = gClasses.emplace(
      windowClass->lpszClassName, WindowClassInfo{windowClass->lpfnWndProc, windowClass->hIcon});
  // A name already registered keeps its first procedure and icon, and the second call returns 0.
  if (!added) return 0;
  // Atoms count up in registration order: the first class gets 0xC000, the third 0xC002.
  return static_cast<ATOM>(kFirstAtom + gClasses.size() - 1);
}

const WindowClassInfo* FindWindowClass(const char* name) {
  if (name == nullptr) return nullptr;
  auto it = gClasses.find(name);
  return it == gClasses.end() ? nullptr : &it->second;
}
