// Start-up of the process and its entry point.
#pragma once

#include "platform/win32/types.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
