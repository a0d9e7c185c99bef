#include "platform/win32/module.h"

// Only compared, never looked into.
struct HINSTANCE__ {};

namespace {

HINSTANCE__ gExecutable;

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) { return moduleName ? nullptr : &gExecutable; }
