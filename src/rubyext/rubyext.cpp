#include "rubyext/rubyext.h"

#include "rubyext/exit.h"

void RegisterRubyExtensions(mrb_state* mrb) { RegisterKernelExit(mrb); }
