// The String methods that take from or test the ends of a String: chr, chop, chomp, end_with?,
// delete_prefix and delete_suffix (and their ! forms). They cut only between characters: chop
// takes a whole character ("\r\n" counting as one), and a suffix or prefix that ends inside a
// character is not there.
#include <mruby.h>
#include <mruby/string.h>

#include "rubyext/string_utf8.h"
#include "rubyext/utf8.h"

namespace {

// Where `suffix` begins at the end of `self`, covering whole characters; -1 when it is not there.
mrb_int SuffixStart(mrb_value self, mrb_value suffix) {
  mrb_int start = RSTRING_LEN(self) - RSTRING_LEN(suffix);
  if (start < 0 || !Utf8IsCharBoundary(RSTRING_PTR(self), RSTRING_LEN(self), start)) return -1;
  return OccursAtCharStart(self, suffix, start) ? start : -1;
}

// The `length` bytes of `self` from `begin`: a new String, or (`in_place`) `self` cut down to
// them, nil when that leaves it as it was.
mrb_value Keep(mrb_state* mrb, mrb_value self, mrb_int begin, mrb_int length, bool in_place) {
  mrb_value kept = mrb_str_new(mrb, RSTRING_PTR(self) + begin, length);
  if (!in_place) return kept;
  if (length == RSTRING_LEN(self)) return mrb_nil_value();
  mrb_funcall_argv(mrb, self, mrb_intern_lit(mrb, "replace"), 1, &kept);
  return self;
}

mrb_value String_chr(mrb_state* mrb, mrb_value self) {
  const char* text = RSTRING_PTR(self);
  mrb_int length = RSTRING_LEN(self);
  return mrb_str_new(mrb, text, length == 0 ? 0 : Utf8CharLength(text, text + length));
}

mrb_value Chop(mrb_state* mrb, mrb_value self, bool in_place) {
  if (in_place) mrb_check_frozen(mrb, mrb_basic_ptr(self));
  const char* text = RSTRING_PTR(self);
  mrb_int length = RSTRING_LEN(self);
  mrb_int kept = 0;
  if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') {
    kept = length - 2;
  } else if (length > 0) {
    kept = Utf8PrevCharStart(text, length);
  }
  return Keep(mrb, self, 0, kept, in_place);
}

// Without an argument (or with "\n") one line end goes ("\r\n", "\n" or "\r"), with "" every
// "\n" and "\r\n" at the end, with nil nothing, with another String that String when it ends the
// text.
mrb_value Chomp(mrb_state* mrb, mrb_value self, bool in_place) {
  mrb_value separator = mrb_nil_value();
  mrb_int argc = mrb_get_args(mrb, "|S!", &separator);
  if (in_place) mrb_check_frozen(mrb, mrb_basic_ptr(self));
  const char* text = RSTRING_PTR(self);
  mrb_int kept = RSTRING_LEN(self);
  auto take = [&](char c) {
    if (kept == 0 || text[kept - 1] != c) return false;
    --kept;
    return true;
  };
  if (argc == 0 || (mrb_string_p(separator) && RSTRING_LEN(separator) == 1 &&
                    RSTRING_PTR(separator)[0] == '\n')) {
    take('\n');
    take('\r');
  } else if (mrb_string_p(separator) && RSTRING_LEN(separator) == 0) {
    while (take('\n')) take('\r');
  } else if (mrb_string_p(separator)) {
    mrb_int start = SuffixStart(self, separator);
    if (start >= 0) kept = start;
  }
  return Keep(mrb, self, 0, kept, in_place);
}

mrb_value String_end_with_p(mrb_state* mrb, mrb_value self) {
  const mrb_value* suffixes;
  mrb_int count;
  mrb_get_args(mrb, "*", &suffixes, &count);
  for (mrb_int i = 0; i < count; ++i) {
    if (SuffixStart(self, mrb_ensure_string_type(mrb, suffixes[i])) >= 0) return mrb_true_value();
  }
  return mrb_false_value();
}

mrb_value DeletePrefix(mrb_state* mrb, mrb_value self, bool in_place) {
  mrb_value prefix;
  mrb_get_args(mrb, "S", &prefix);
  if (in_place) mrb_check_frozen(mrb, mrb_basic_ptr(self));
  mrb_int begin = OccursAtCharStart(self, prefix, 0) ? RSTRING_LEN(prefix) : 0;
  return Keep(mrb, self, begin, RSTRING_LEN(self) - begin, in_place);
}

mrb_value DeleteSuffix(mrb_state* mrb, mrb_value self, bool in_place) {
  mrb_value suffix;
  mrb_get_args(mrb, "S", &suffix);
  if (in_place) mrb_check_frozen(mrb, mrb_basic_ptr(self));
  mrb_int start = SuffixStart(self, suffix);
  return Keep(mrb, self, 0, start < 0 ? RSTRING_LEN(self) : start, in_place);
}

mrb_value String_chop(mrb_state* mrb, mrb_value self) { return Chop(mrb, self, false); }
mrb_value String_chop_bang(mrb_state* mrb, mrb_value self) { return Chop(mrb, self, true); }
mrb_value String_chomp(mrb_state* mrb, mrb_value self) { return Chomp(mrb, self, false); }
mrb_value String_chomp_bang(mrb_state* mrb, mrb_value self) { return Chomp(mrb, self, true); }
mrb_value String_delete_prefix(mrb_state* mrb, mrb_value self) {
  return DeletePrefix(mrb, self, false);
}
mrb_value String_delete_prefix_bang(mrb_state* mrb, mrb_value self) {
  return DeletePrefix(mrb, self, true);
}
mrb_value String_delete_suffix(mrb_state* mrb, mrb_value self) {
  return DeleteSuffix(mrb, self, false);
}
mrb_value String_delete_suffix_bang(mrb_state* mrb, mrb_value self) {
  return DeleteSuffix(mrb, self, true);
}

}  // namespace

void RegisterStringEnds(mrb_state* mrb) {
  RClass* string = mrb->string_class;
  mrb_define_method(mrb, string, "chr", String_chr, MRB_ARGS_NONE());
  mrb_define_method(mrb, string, "chop", String_chop, MRB_ARGS_NONE());
  mrb_define_method(mrb, string, "chop!", String_chop_bang, MRB_ARGS_NONE());
  mrb_define_method(mrb, string, "chomp", String_chomp, MRB_ARGS_OPT(1));
  mrb_define_method(mrb, string, "chomp!", String_chomp_bang, MRB_ARGS_OPT(1));
  mrb_define_method(mrb, string, "end_with?", String_end_with_p, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "delete_prefix", String_delete_prefix, MRB_ARGS_REQ(1));
  mrb_define_method(mrb, string, "delete_prefix!", String_delete_prefix_bang, MRB_ARGS_REQ(1));
  mrb_define_method(mrb, string, "delete_suffix", String_delete_suffix, MRB_ARGS_REQ(1));
  mrb_define_method(mrb, string, "delete_suffix!", String_delete_suffix_bang, MRB_ARGS_REQ(1));
}
