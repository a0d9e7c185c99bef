/*
 * Runs each script in a new mruby state with the extensions registered, then turns the outcome
 * into text. That text is the result's inspect string, or the exception's class name and message
 * when one is pending.
 */
#include "ruby_eval.h"

#include <gtest/gtest.h>
#include <mruby.h>
#include <mruby/compile.h>
#include <mruby/string.h>

#include "rubyext/rubyext.h"

std::string RubyInspect(const std::string& script) {
  mrb_state* mrb = mrb_open();
  RegisterRubyExtensions(mrb);
  mrb_value result = mrb_load_nstring(mrb, script.data(), script.size());
  mrb_value shown;
  const char* error_class = nullptr;
  if (mrb->exc != nullptr) {
    mrb_value exc = mrb_obj_value(mrb->exc);
    mrb->exc = nullptr;
    error_class = mrb_obj_classname(mrb, exc);
    shown = mrb_funcall(mrb, exc, "message", 0);
  } else {
    shown = mrb_inspect(mrb, result);
  }
  // The text is copied out of the mruby string before mrb_close frees the state that owns it.
  std::string text(RSTRING_PTR(shown), RSTRING_LEN(shown));
  if (error_class != nullptr) text = std::string(error_class) + ": " + text;
  mrb_close(mrb);
  return text;
}

void ExpectRubyResults(std::initializer_list<RubyCase> cases) {
  for (const RubyCase& c : cases) {
    EXPECT_EQ(RubyInspect(c.script), c.expected) << "script: " << c.script;
  }
}
