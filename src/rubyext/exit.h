// Kernel#exit: ends the process through the program's own way out, so that shutdown runs.
#pragma once

#include <mruby.h>

void RegisterKernelExit(mrb_state* mrb);

// How Kernel#exit ends the process with its status; std::exit until the program sets its own.
void SetKernelExitAction(void (*action)(int status));
