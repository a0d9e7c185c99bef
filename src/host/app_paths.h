// The process's paths and command line, fixed before the program's entry runs.
#pragma once

#include "platform/win32/types.h"

extern char gModulePath[MAX_FULL_PATH];
extern char gExeDir[MAX_FULL_PATH];   // ends with the folder separator
extern char gTempDir[MAX_FULL_PATH];  // ends with the folder separator; empty when there is none
extern char gCommandLine[2048];

void InitPaths();
