// String#[] and slice: Integer positions, lengths and Ranges count characters; a String argument
// selects itself when present; a Regexp selects its match or one of its groups.
#include "rubyext/string_utf8.h"

#include <mruby/range.h>
#include <mruby/string.h>

#include "rubyext/regexp.h"
#include "rubyext/utf8.h"

namespace {

// `length` characters from character `start` (negative counts from the end), cut at the end of
// the text; nil when `start` lies outside or `length` is negative.
mrb_value CharSubstring(mrb_state* mrb, mrb_value self, mrb_int start, mrb_int length) {
  const char* text = RSTRING_PTR(self);
  mrb_int bytes = RSTRING_LEN(self);
  if (length < 0) return mrb_nil_value();
  if (start < 0) {
    start += Utf8CharCount(text, bytes);
    if (start < 0) return mrb_nil_value();
  }
  mrb_int begin = Utf8ByteOffset(text, bytes, start);
  if (begin < 0) return mrb_nil_value();
  const char* end = text + bytes;
  const char* p = text + begin;
  for (mrb_int i = 0; i < length && p < end; ++i) p += Utf8CharLength(p, end);
  return mrb_str_new(mrb, text + begin, p - (text + begin));
}

mrb_value RegexpSlice(mrb_state* mrb, mrb_value self, mrb_value regexp, mrb_value group) {
  mrb_value match = RegexpSearch(mrb, regexp, self, 0);
  SetLastMatch(mrb, match);
  if (mrb_nil_p(match)) return match;
  return mrb_funcall_argv(mrb, match, mrb_intern_lit(mrb, "[]"), 1, &group);
}

mrb_value Slice(mrb_state* mrb, mrb_value self, mrb_value first, mrb_value second, mrb_int argc) {
  if (IsRegexp(mrb, first)) {
    return RegexpSlice(mrb, self, first, argc == 2 ? second : mrb_int_value(mrb, 0));
  }
  if (argc == 2) return CharSubstring(mrb, self, mrb_as_int(mrb, first), mrb_as_int(mrb, second));
  if (mrb_string_p(first)) {
    return FindAtCharStart(self, first, 0) < 0 ? mrb_nil_value() : mrb_str_dup(mrb, first);
  }
  if (mrb_range_p(first)) {
    mrb_int start, length;
    mrb_int count = Utf8CharCount(RSTRING_PTR(self), RSTRING_LEN(self));
    if (mrb_range_beg_len(mrb, first, &start, &length, count, TRUE) != MRB_RANGE_OK) {
      return mrb_nil_value();
    }
    return CharSubstring(mrb, self, start, length);
  }
  mrb_int index = mrb_as_int(mrb, first);
  mrb_value character = CharSubstring(mrb, self, index, 1);
  if (mrb_string_p(character) && RSTRING_LEN(character) == 0) return mrb_nil_value();
  return character;
}

mrb_value String_aref(mrb_state* mrb, mrb_value self) {
  mrb_value first, second;
  mrb_int argc = mrb_get_args(mrb, "o|o", &first, &second);
  return Slice(mrb, self, first, second, argc);
}

}  // namespace

void RegisterStringSlice(mrb_state* mrb) {
  mrb_define_method(mrb, mrb->string_class, "[]", String_aref, MRB_ARGS_ANY());
  mrb_define_method(mrb, mrb->string_class, "slice", String_aref, MRB_ARGS_ANY());
}

// The interpreter reads `string[x]` with one Integer, String or Range without calling String#[]:
// its VM calls mrb_str_aref directly. The build wraps that function (ld --wrap) so that those
// reads count characters too. Only the VM refers to it from outside the library's string code.
extern "C" mrb_value __wrap_mrb_str_aref(mrb_state* mrb, mrb_value self, mrb_value index,
                                         mrb_value length) {
  if (mrb_undef_p(length)) return Slice(mrb, self, index, mrb_nil_value(), 1);
  return Slice(mrb, self, index, length, 2);
}
