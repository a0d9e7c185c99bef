// Children forked by a test.
#pragma once

#include <sys/types.h>

// Waits for the child; its exit status, or -1 when a signal ended it.
int WaitForChild(pid_t child);
