/*
 * Kernel#exit turns its optional argument into an int status and passes it to a replaceable
 * function pointer. Any other argument raises TypeError before that pointer is called, so the
 * process keeps running.
 */
#include "rubyext/exit.h"

#include <cstdlib>

namespace {

void (*gExitAction)(int) = [](int status) { std::exit(status); };

// true or no argument: 0; false: 1; an Integer: its value.
mrb_value Kernel_exit(mrb_state* mrb, mrb_value) {
  mrb_value status = mrb_true_value();
  mrb_get_args(mrb, "|o", &status);
  int code = 0;
  if (mrb_false_p(status)) {
    code = 1;
  } else if (mrb_integer_p(status)) {
    code = static_cast<int>(mrb_integer(status));
  } else if (!mrb_true_p(status)) {
    mrb_raise(mrb, E_TYPE_ERROR, "exit status must be true, false or an Integer");
  }
  gExitAction(code);
  // Whatever the action does, control never comes back to the script from exit.
  std::abort();
}

}  // namespace

void RegisterKernelExit(mrb_state* mrb) {
  mrb_define_method(mrb, mrb->kernel_module, "exit", Kernel_exit, MRB_ARGS_ANY());
}

void SetKernelExitAction(void (*action)(int status)) { gExitAction = action; }
