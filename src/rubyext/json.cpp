/*
 * Defines the JSON module with three module functions, where stringify and generate share one
 * native function.
 */
#include "rubyext/json.h"

void RegisterJson(mrb_state* mrb) {
  RClass* json = mrb_define_module(mrb, "JSON");
  mrb_define_module_function(mrb, json, "parse", JSON_parse, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, json, "stringify", JSON_generate, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, json, "generate", JSON_generate, MRB_ARGS_ANY());
}
