// The JSON module: JSON.parse, JSON.stringify and JSON.generate.
#pragma once

#include <mruby.h>

// Nesting deeper than this is refused both ways, so neither hostile text nor a cyclic
// structure can exhaust the stack.
constexpr int kMaxJsonDepth = 512;

void RegisterJson(mrb_state* mrb);

// The methods, one native function each.
mrb_value JSON_parse(mrb_state* mrb, mrb_value self);
mrb_value JSON_generate(mrb_state* mrb, mrb_value self);
