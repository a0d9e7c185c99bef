// Kernel#exit: ends the process through the runtime's normal exit, so shutdown runs.
#pragma once

#include <mruby.h>

void RegisterKernelExit(mrb_state* mrb);
