// The process's paths and command line, fixed before the program's entry runs.
#pragma once

#include "platform/win32/types.h"

extern char gModulePath[MAX_PATH];
extern char gExeDir[MAX_PATH];   // ends with the folder separator
extern char gTempDir[MAX_PATH];  // ends with the folder separator
extern char gCommandLine[2048];

void InitPaths();
