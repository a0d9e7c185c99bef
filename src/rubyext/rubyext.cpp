#include "rubyext/rubyext.h"

#include "rubyext/exit.h"
#include "rubyext/json.h"

void RegisterRubyExtensions(mrb_state* mrb) {
  RegisterKernelExit(mrb);
  RegisterJson(mrb);
}
