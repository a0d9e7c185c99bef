// The regexp forms of String's methods: =~, match, match?, scan, split and start_with?.
#include "rubyext/regexp.h"

#include <mruby/array.h>
#include <mruby/class.h>
#include <mruby/proc.h>
#include <mruby/string.h>

#include <cstring>

#include "rubyext/string_utf8.h"
#include "rubyext/utf8.h"

namespace {

// The library's own split, which serves splitting at white space.
mrb_func_t gByteSplit = nullptr;

// Where a search resumes after a match that ended at `end` (an empty match moves one character).
mrb_int NextSearchStart(mrb_value string, mrb_int begin, mrb_int end) {
  if (begin != end) return end;
  mrb_int length = RSTRING_LEN(string);
  if (end >= length) return end + 1;
  return end + Utf8CharLength(RSTRING_PTR(string) + end, RSTRING_PTR(string) + length);
}

mrb_value Substring(mrb_state* mrb, mrb_value string, mrb_int begin, mrb_int length) {
  return mrb_str_new(mrb, RSTRING_PTR(string) + begin, length);
}

mrb_value String_match_operator(mrb_state* mrb, mrb_value self) {
  mrb_value pattern;
  mrb_get_args(mrb, "o", &pattern);
  if (mrb_string_p(pattern))
    mrb_raise(mrb, E_TYPE_ERROR, "wrong argument type String (expected Regexp)");
  return mrb_funcall_argv(mrb, pattern, mrb_intern_lit(mrb, "=~"), 1, &self);
}

// match and match? hand the String and its position to the Regexp's method of the same name.
mrb_value ForwardToRegexp(mrb_state* mrb, mrb_value self, const char* method) {
  mrb_value pattern, position, block;
  mrb_int argc = mrb_get_args(mrb, "o|o&", &pattern, &position, &block);
  mrb_value argv[2] = {self, position};
  return mrb_funcall_with_block(mrb, RegexpFromSource(mrb, pattern), mrb_intern_cstr(mrb, method),
                                argc, argv, block);
}

mrb_value String_match(mrb_state* mrb, mrb_value self) {
  return ForwardToRegexp(mrb, self, "match");
}

mrb_value String_match_p(mrb_state* mrb, mrb_value self) {
  return ForwardToRegexp(mrb, self, "match?");
}

// Each match's text, or the array of its groups when the pattern has groups; with a block, each
// is yielded (with $~ set) and the String returned.
mrb_value String_scan(mrb_state* mrb, mrb_value self) {
  mrb_value pattern, block;
  mrb_get_args(mrb, "o&", &pattern, &block);
  mrb_value regexp = RegexpForPattern(mrb, pattern);
  mrb_value subject = mrb_obj_freeze(mrb, mrb_str_dup(mrb, self));
  mrb_value found = mrb_ary_new(mrb);
  mrb_value match = mrb_nil_value();
  int arena = mrb_gc_arena_save(mrb);
  for (mrb_int start = 0;;) {
    mrb_value next = SearchPattern(mrb, pattern, regexp, subject, start);
    if (mrb_nil_p(next)) break;
    match = next;
    SetLastMatch(mrb, match);  // also keeps the match alive across the arena restore below
    mrb_int begin, end;
    MatchGroupBytes(mrb, match, 0, &begin, &end);
    start = NextSearchStart(subject, begin, end);
    mrb_value item = MatchGroupCount(mrb, match) == 1 ? MatchGroupString(mrb, match, 0)
                                                      : mrb_funcall(mrb, match, "captures", 0);
    if (mrb_nil_p(block)) {
      mrb_ary_push(mrb, found, item);
    } else {
      mrb_yield(mrb, block, item);
      SetLastMatch(mrb, match);
    }
    mrb_gc_arena_restore(mrb, arena);
  }
  SetLastMatch(mrb, match);
  return mrb_nil_p(block) ? found : self;
}

// As Ruby splits at a Regexp or a String: groups of each separator join the result, an empty
// match splits between characters, a positive limit caps the number of pieces, and without a
// limit trailing empty pieces are dropped. A String separator is found only where it covers
// whole characters.
mrb_value SplitAtPattern(mrb_state* mrb, mrb_value self, mrb_value pattern, mrb_int limit) {
  mrb_value regexp = RegexpForPattern(mrb, pattern);
  mrb_value subject = mrb_obj_freeze(mrb, mrb_str_dup(mrb, self));
  mrb_int length = RSTRING_LEN(subject);
  mrb_value pieces = mrb_ary_new(mrb);
  if (length == 0) return pieces;
  if (limit == 1) {
    mrb_ary_push(mrb, pieces, mrb_str_dup(mrb, self));
    return pieces;
  }
  mrb_int piece_start = 0, search_start = 0, count = 1;
  bool last_empty = false;
  int arena = mrb_gc_arena_save(mrb);
  for (;;) {
    mrb_gc_arena_restore(mrb, arena);
    mrb_value match = SearchPattern(mrb, pattern, regexp, subject, search_start);
    if (mrb_nil_p(match)) break;
    mrb_int begin, end;
    MatchGroupBytes(mrb, match, 0, &begin, &end);
    if (search_start == begin && begin == end) {
      if (!last_empty) {
        search_start = NextSearchStart(subject, begin, end);
        last_empty = true;
        continue;
      }
      mrb_int char_length = NextSearchStart(subject, piece_start, piece_start) - piece_start;
      mrb_ary_push(mrb, pieces, Substring(mrb, subject, piece_start, char_length));
      piece_start = search_start;
    } else {
      mrb_ary_push(mrb, pieces, Substring(mrb, subject, piece_start, begin - piece_start));
      piece_start = search_start = end;
    }
    last_empty = false;
    for (mrb_int group = 1; group < MatchGroupCount(mrb, match); ++group) {
      mrb_value text = MatchGroupString(mrb, match, group);
      if (!mrb_nil_p(text)) mrb_ary_push(mrb, pieces, text);
    }
    if (limit > 0 && limit <= ++count) break;
  }
  if (limit != 0 || length > piece_start) {
    mrb_ary_push(mrb, pieces, Substring(mrb, subject, piece_start, length - piece_start));
  }
  if (limit == 0) {
    while (RARRAY_LEN(pieces) > 0 && RSTRING_LEN(mrb_ary_ref(mrb, pieces, -1)) == 0) {
      mrb_ary_pop(mrb, pieces);
    }
  }
  return pieces;
}

mrb_value String_split(mrb_state* mrb, mrb_value self) {
  mrb_value pattern = mrb_nil_value();
  mrb_int limit = 0;
  mrb_get_args(mrb, "|oi", &pattern, &limit);
  // No pattern, or a single space, splits at runs of white space.
  bool at_white_space = mrb_nil_p(pattern) || (mrb_string_p(pattern) && RSTRING_LEN(pattern) == 1 &&
                                               RSTRING_PTR(pattern)[0] == ' ');
  if (at_white_space || !(mrb_string_p(pattern) || IsRegexp(mrb, pattern))) {
    return gByteSplit(mrb, self);
  }
  return SplitAtPattern(mrb, self, pattern, limit);
}

mrb_value String_start_with_p(mrb_state* mrb, mrb_value self) {
  mrb_value* prefixes;
  mrb_int count;
  mrb_get_args(mrb, "*", &prefixes, &count);
  for (mrb_int i = 0; i < count; ++i) {
    if (IsRegexp(mrb, prefixes[i])) {
      mrb_value match = RegexpSearch(mrb, prefixes[i], self, 0, true);
      SetLastMatch(mrb, match);  // a failed attempt clears $~
      if (!mrb_nil_p(match)) return mrb_true_value();
      continue;
    }
    mrb_value prefix = mrb_ensure_string_type(mrb, prefixes[i]);
    if (RSTRING_LEN(prefix) <= RSTRING_LEN(self) &&
        std::memcmp(RSTRING_PTR(prefix), RSTRING_PTR(self), RSTRING_LEN(prefix)) == 0) {
      return mrb_true_value();
    }
  }
  return mrb_false_value();
}

}  // namespace

void RegisterStringRegexp(mrb_state* mrb) {
  RClass* string = mrb->string_class;
  mrb_method_t byte_split = mrb_method_search(mrb, string, mrb_intern_lit(mrb, "split"));
  mrb_func_t current_split = MRB_METHOD_CFUNC(byte_split);
  if (current_split != String_split) gByteSplit = current_split;
  mrb_define_method(mrb, string, "=~", String_match_operator, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "match", String_match, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "match?", String_match_p, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "scan", String_scan, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "split", String_split, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "start_with?", String_start_with_p, MRB_ARGS_ANY());
  RegisterStringSubstitute(mrb);
}
