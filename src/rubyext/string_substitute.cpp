// String#sub, sub!, gsub and gsub! with a Regexp or a String pattern, and a replacement String
// (with back references), Hash or block, as Ruby defines them.
#include "rubyext/regexp.h"

#include <mruby/array.h>
#include <mruby/hash.h>
#include <mruby/string.h>

#include "rubyext/string_utf8.h"
#include "rubyext/utf8.h"

namespace {

// The text of a back reference in a replacement: \0-\9, \&, \`, \', \\ and \k<name>.
void AppendReplacement(mrb_state* mrb, mrb_value out, mrb_value replacement, mrb_value match) {
  // A backslash is the last byte the loop can start an escape at, so a lone backslash at the very
  // end is never read as one and is copied by the final append like any other text.
  const char* text = RSTRING_PTR(replacement);
  mrb_int length = RSTRING_LEN(replacement);
  mrb_int run_start = 0;
  for (mrb_int i = 0; i + 1 < length; ++i) {
    if (text[i] != '\\') continue;
    char kind = text[i + 1];
    mrb_value insert = mrb_undef_value();
    mrb_int consumed = 2;
    // Only one digit is read, so "\12" inserts group 1 followed by a literal "2".
    if (kind >= '0' && kind <= '9') {
      insert = MatchGroupString(mrb, match, kind - '0');
    } else if (kind == '&') {
      insert = MatchGroupString(mrb, match, 0);
    } else if (kind == '`') {
      insert = mrb_funcall(mrb, match, "pre_match", 0);
    } else if (kind == '\'') {
      insert = mrb_funcall(mrb, match, "post_match", 0);
    } else if (kind == '\\') {
      // Consuming both bytes keeps the second backslash from starting another escape: "\\1" gives
      // a backslash and then "1".
      insert = mrb_str_new_lit(mrb, "\\");
    } else if (kind == 'k' && i + 2 < length && text[i + 2] == '<') {
      mrb_int close = i + 3;
      while (close < length && text[close] != '>') ++close;
      // A "\k<" with no closing ">" is not consumed: run_start stays where it was, so those bytes
      // are copied later as plain text.
      if (close == length) continue;
      mrb_value name = mrb_str_new(mrb, text + i + 3, close - (i + 3));
      insert = mrb_funcall_argv(mrb, match, mrb_intern_lit(mrb, "[]"), 1, &name);
      // This covers from the backslash through ">": for "\k<ab>" at i = 0, close is 5 and consumed
      // is 6.
      consumed = close + 1 - i;
    } else {
      // An escape it does not know, such as "\n", stays in the output as both of its bytes.
      continue;
    }
    mrb_str_cat(mrb, out, text + run_start, i - run_start);
    if (mrb_string_p(insert)) mrb_str_cat_str(mrb, out, insert);
    // Together with the loop's ++i, this lands i on the first byte after the escape; for a
    // two-byte escape at i = 1, i becomes 2, then 3.
    i += consumed - 1;
    run_start = i + 1;
  }
  mrb_str_cat(mrb, out, text + run_start, length - run_start);
}

mrb_value Substitute(mrb_state* mrb, mrb_value self, bool global, bool in_place) {
  mrb_value pattern, replacement = mrb_nil_value(), block;
  // With two arguments the replacement is used and any block is ignored; the block is called only
  // when the replacement is left out.
  mrb_int argc = mrb_get_args(mrb, "o|o&", &pattern, &replacement, &block);
  if (argc == 1 && mrb_nil_p(block)) {
    mrb_raise(mrb, E_ARGUMENT_ERROR, "wrong number of arguments (given 1, expected 2)");
  }
  // The frozen check comes before any matching, so a frozen receiver raises before a block could
  // run.
  if (in_place) mrb_check_frozen(mrb, mrb_basic_ptr(self));
  bool use_hash = argc == 2 && mrb_hash_p(replacement);
  // A replacement that is not a Hash must be a String, or this raises before any search.
  if (argc == 2 && !use_hash) replacement = mrb_ensure_string_type(mrb, replacement);
  mrb_value regexp = RegexpForPattern(mrb, pattern);
  // The block may change the String: matching goes on over what it was.
  mrb_value subject = mrb_obj_freeze(mrb, mrb_str_dup(mrb, self));
  const mrb_int length = RSTRING_LEN(subject);
  mrb_value out = mrb_str_new_capa(mrb, length);
  mrb_value last_match = mrb_ary_new_capa(mrb, 1);  // keeps the latest match across restores
  mrb_int copied = 0;
  // The arena is saved after out and last_match are made, so each restore below drops only one
  // iteration's temporaries, and the latest match stays reachable through last_match.
  int arena = mrb_gc_arena_save(mrb);
  for (mrb_int start = 0;;) {
    mrb_value match = SearchPattern(mrb, pattern, regexp, subject, start);
    if (mrb_nil_p(match)) break;
    mrb_ary_set(mrb, last_match, 0, match);
    mrb_int begin, end;
    MatchGroupBytes(mrb, match, 0, &begin, &end);
    // This copies the unmatched text between the end of the previous match and the start of this
    // one.
    mrb_str_cat(mrb, out, RSTRING_PTR(subject) + copied, begin - copied);
    mrb_value matched = MatchGroupString(mrb, match, 0);
    if (argc == 1) {
      SetLastMatch(mrb, match);
      mrb_str_cat_str(mrb, out, mrb_obj_as_string(mrb, mrb_yield(mrb, block, matched)));
    } else if (use_hash) {
      // A key missing from the Hash gives the Hash's default, and a nil becomes an empty String.
      mrb_str_cat_str(mrb, out, mrb_obj_as_string(mrb, mrb_hash_get(mrb, replacement, matched)));
    } else {
      AppendReplacement(mrb, out, replacement, match);
    }
    copied = end;
    if (begin == end) {
      // An empty match lets the next character through before searching again.
      if (end >= length) break;
      // The step is a whole character, so a multi-byte character is never split by an empty match.
      mrb_int char_length =
          Utf8CharLength(RSTRING_PTR(subject) + end, RSTRING_PTR(subject) + length);
      mrb_str_cat(mrb, out, RSTRING_PTR(subject) + end, char_length);
      copied = end + char_length;
    }
    start = copied;
    mrb_gc_arena_restore(mrb, arena);
    // The arena is restored before this check, so sub also drops its temporaries after its one
    // replacement.
    if (!global) break;
  }
  mrb_str_cat(mrb, out, RSTRING_PTR(subject) + copied, length - copied);
  mrb_value match = RARRAY_LEN(last_match) > 0 ? mrb_ary_ref(mrb, last_match, 0) : mrb_nil_value();
  SetLastMatch(mrb, match);
  // When nothing matched, the result is a fresh copy of the receiver rather than out, which would
  // hold the same bytes.
  if (!in_place) return mrb_nil_p(match) ? mrb_str_dup(mrb, self) : out;
  // The ! forms answer nil only when nothing matched; a match whose replacement leaves the text
  // unchanged still returns self.
  if (mrb_nil_p(match)) return mrb_nil_value();
  mrb_funcall_argv(mrb, self, mrb_intern_lit(mrb, "replace"), 1, &out);
  return self;
}

mrb_value String_sub(mrb_state* mrb, mrb_value self) { return Substitute(mrb, self, false, false); }
mrb_value String_sub_bang(mrb_state* mrb, mrb_value self) {
  return Substitute(mrb, self, false, true);
}
mrb_value String_gsub(mrb_state* mrb, mrb_value self) { return Substitute(mrb, self, true, false); }
mrb_value String_gsub_bang(mrb_state* mrb, mrb_value self) {
  return Substitute(mrb, self, true, true);
}

}  // namespace

// Each method is registered with any argument count, because mrb_get_args inside Substitute checks
// the arguments.
void RegisterStringSubstitute(mrb_state* mrb) {
  RClass* string = mrb->string_class;
  mrb_define_method(mrb, string, "sub", String_sub, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "sub!", String_sub_bang, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "gsub", String_gsub, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "gsub!", String_gsub_bang, MRB_ARGS_ANY());
}
