// SIGTERM, SIGHUP and SIGINT ask the program to end the way closing its window does. The
// handlers only raise a flag; the message queue turns it into WM_DESTROY. A second signal
// finds the default action back in place and ends the process at once.
#pragma once

void InstallQuitSignalHandlers();
// True once for each signal caught.
bool TakeQuitSignal();
