// String#<< and concat: an Integer appends the character of that code point in UTF-8, as
// Integer#chr gives it; anything else must be a String.
#include <mruby.h>
#include <mruby/array.h>
#include <mruby/string.h>

#include "rubyext/string_positions.h"
#include "rubyext/string_utf8.h"

namespace {

mrb_value AsText(mrb_state* mrb, mrb_value value) {
  if (!mrb_integer_p(value)) return mrb_ensure_string_type(mrb, value);
  char bytes[4];
  return mrb_str_new(mrb, bytes, EncodeCodePoint(mrb, mrb_integer(value), bytes));
}

mrb_value String_append(mrb_state* mrb, mrb_value self) {
  mrb_value value;
  mrb_get_args(mrb, "o", &value);
  AppendKeepingPositions(mrb, self, AsText(mrb, value));
  return self;
}

// Every argument is what it was at the call: `s.concat(s, s)` appends s twice as it was.
mrb_value String_concat(mrb_state* mrb, mrb_value self) {
  const mrb_value* values;
  mrb_int count;
  mrb_get_args(mrb, "*", &values, &count);
  mrb_value texts = mrb_ary_new_capa(mrb, count);
  for (mrb_int i = 0; i < count; ++i) {
    mrb_value text = AsText(mrb, values[i]);
    mrb_ary_push(mrb, texts, mrb_obj_eq(mrb, text, self) ? mrb_str_dup(mrb, text) : text);
  }
  mrb_check_frozen(mrb, mrb_basic_ptr(self));
  for (mrb_int i = 0; i < count; ++i) AppendKeepingPositions(mrb, self, RARRAY_PTR(texts)[i]);
  return self;
}

}  // namespace

void RegisterStringAppend(mrb_state* mrb) {
  mrb_define_method(mrb, mrb->string_class, "<<", String_append, MRB_ARGS_REQ(1));
  mrb_define_method(mrb, mrb->string_class, "concat", String_concat, MRB_ARGS_ANY());
}
