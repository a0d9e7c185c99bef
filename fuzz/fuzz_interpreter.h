// An interpreter with the language extensions for one fuzz input: opened fresh and closed after,
// so that every allocation of the run is freed and the leak checker sees only real leaks.
#pragma once

#include <mruby.h>
#include <mruby/compile.h>

#include "rubyext/rubyext.h"

class FuzzInterpreter {
 public:
  FuzzInterpreter() : mrb_(mrb_open()) { RegisterRubyExtensions(mrb_); }
  ~FuzzInterpreter() { mrb_close(mrb_); }
  FuzzInterpreter(const FuzzInterpreter&) = delete;
  FuzzInterpreter& operator=(const FuzzInterpreter&) = delete;

  mrb_state* get() const { return mrb_; }

  // Calls the Ruby procedure `source` with `args`; an exception escaping it is a finding.
  void Call(const char* source, mrb_int argc, const mrb_value* argv) {
    mrb_value procedure = mrb_load_string(mrb_, source);
    if (mrb_->exc == nullptr) {
      mrb_funcall_argv(mrb_, procedure, mrb_intern_lit(mrb_, "call"), argc, argv);
    }
    if (mrb_->exc != nullptr) {
      mrb_print_error(mrb_);
      __builtin_trap();
    }
  }

 private:
  mrb_state* mrb_;
};
