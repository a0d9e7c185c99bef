// COM start and end for a thread. The objects that need it here are our own, so this only
// keeps the count the program's start-up and shutdown rely on.
#pragma once

#include "platform/win32/types.h"

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

HRESULT CoInitializeEx(void* reserved, DWORD flags);
void CoUninitialize();
