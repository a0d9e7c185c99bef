// The game window's styles: a caption with the system menu and the minimise and maximise
// boxes, no sizing border; full screen takes the frame away and keeps WS_CLIPCHILDREN.
#pragma once

#include "platform/win32/window.h"

constexpr DWORD kGameWindowStyle = 0x02CB0000;
constexpr DWORD kWindowFrameStyle = 0x00CB0000;
static_assert(kGameWindowStyle ==
              (WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
static_assert(kWindowFrameStyle == (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
