// String#[], slice, []= and slice!: Integer positions, lengths and Ranges count characters; a
// String argument selects its first occurrence; a Regexp selects its match or one of its groups.
#include "rubyext/string_utf8.h"

#include <mruby/range.h>
#include <mruby/string.h>

#include <optional>

#include "rubyext/regexp.h"
#include "rubyext/string_positions.h"
#include "rubyext/utf8.h"

namespace {

struct ByteSpan {
  mrb_int begin;
  mrb_int length;
};

// What the arguments of [] select in `self`, as bytes. Nothing is selected when the selector lies
// outside or does not match; then []= (`strict`) raises Ruby's error, the others give nil. A lone
// index may name the end of the text only for []=, which then appends.
class Selector {
 public:
  Selector(mrb_state* mrb, mrb_value self, bool strict) : mrb_(mrb), self_(self), strict_(strict) {}

  std::optional<ByteSpan> Select(mrb_value first, mrb_value second, mrb_int argc) {
    // Looking Regexp up costs more than the rest of s[i]: an Integer never needs it.
    if (!mrb_integer_p(first) && IsRegexp(mrb_, first)) {
      return Group(first, argc == 2 ? second : mrb_int_value(mrb_, 0));
    }
    if (argc == 2) return Characters(mrb_as_int(mrb_, first), mrb_as_int(mrb_, second));
    if (mrb_string_p(first)) {
      mrb_int found = FindAtCharStart(self_, first, 0);
      if (found < 0) return Fail("string not matched");
      return ByteSpan{found, RSTRING_LEN(first)};
    }
    if (mrb_range_p(first)) {
      mrb_int start, length;
      if (mrb_range_beg_len(mrb_, first, &start, &length, Count(), TRUE) != MRB_RANGE_OK) {
        if (strict_) mrb_raisef(mrb_, mrb_class_get(mrb_, "RangeError"), "%v out of range", first);
        return std::nullopt;
      }
      return Span(start, length);
    }
    mrb_int index = mrb_as_int(mrb_, first);
    mrb_int count = Count();
    mrb_int start = index < 0 ? index + count : index;
    if (start < 0 || start > count || (!strict_ && start == count)) {
      return Fail("index %i out of string", index);
    }
    return Span(start, 1);
  }

 private:
  mrb_int Count() { return CharPositions(mrb_, self_).Count(); }

  // Nothing selected: an IndexError for []=.
  template <typename... Args>
  std::nullopt_t Fail(const char* format, Args... args) {
    if (strict_) mrb_raisef(mrb_, mrb_class_get(mrb_, "IndexError"), format, args...);
    return std::nullopt;
  }

  // `length` characters from character `start` (at most the end), which lies within the text.
  ByteSpan Span(mrb_int start, mrb_int length) {
    CharPositions positions(mrb_, self_);
    const char* text = positions.Text();
    const char* end = text + positions.Length();
    const char* from = text + positions.ByteOffset(start);
    const char* to = from;
    for (mrb_int i = 0; i < length && to < end; ++i) to += Utf8CharLength(to, end);
    return ByteSpan{from - text, to - from};
  }

  std::optional<ByteSpan> Characters(mrb_int index, mrb_int length) {
    if (length < 0) return Fail("negative length %i", length);
    mrb_int count = Count();
    mrb_int start = index < 0 ? index + count : index;
    if (start < 0 || start > count) return Fail("index %i out of string", index);
    return Span(start, length);
  }

  std::optional<ByteSpan> Group(mrb_value regexp, mrb_value which) {
    mrb_value match = RegexpSearch(mrb_, regexp, self_, 0);
    SetLastMatch(mrb_, match);
    if (mrb_nil_p(match)) return Fail("regexp not matched");
    mrb_int group = mrb_string_p(which) || mrb_symbol_p(which)
                        ? RegexpGroupNumber(mrb_, regexp, which)
                        : mrb_as_int(mrb_, which);
    mrb_int groups = MatchGroupCount(mrb_, match);
    mrb_int number = group < 0 ? group + groups : group;
    if (number < 0 || number >= groups) {
      return Fail("index %i out of regexp", group);
    }
    mrb_int begin, end;
    if (!MatchGroupBytes(mrb_, match, number, &begin, &end)) {
      return Fail("regexp group %i not matched", group);
    }
    return ByteSpan{begin, end - begin};
  }

  mrb_state* mrb_;
  mrb_value self_;
  bool strict_;
};

mrb_value Slice(mrb_state* mrb, mrb_value self, mrb_value first, mrb_value second, mrb_int argc) {
  std::optional<ByteSpan> span = Selector(mrb, self, false).Select(first, second, argc);
  if (!span) return mrb_nil_value();
  return mrb_str_new(mrb, RSTRING_PTR(self) + span->begin, span->length);
}

// Puts `insert` in place of the span's bytes.
void Splice(mrb_state* mrb, mrb_value self, ByteSpan span, mrb_value insert) {
  mrb_value spliced = mrb_str_new(mrb, RSTRING_PTR(self), span.begin);
  mrb_str_cat_str(mrb, spliced, insert);
  mrb_int after = span.begin + span.length;
  mrb_str_cat(mrb, spliced, RSTRING_PTR(self) + after, RSTRING_LEN(self) - after);
  mrb_funcall_argv(mrb, self, mrb_intern_lit(mrb, "replace"), 1, &spliced);
}

mrb_value String_aref(mrb_state* mrb, mrb_value self) {
  mrb_value first, second;
  mrb_int argc = mrb_get_args(mrb, "o|o", &first, &second);
  return Slice(mrb, self, first, second, argc);
}

mrb_value String_aset(mrb_state* mrb, mrb_value self) {
  mrb_value first, second, third;
  mrb_int argc = mrb_get_args(mrb, "oo|o", &first, &second, &third);
  mrb_value value = mrb_ensure_string_type(mrb, argc == 3 ? third : second);
  mrb_check_frozen(mrb, mrb_basic_ptr(self));
  ByteSpan span = *Selector(mrb, self, true).Select(first, second, argc - 1);
  Splice(mrb, self, span, value);
  return value;
}

mrb_value String_slice_bang(mrb_state* mrb, mrb_value self) {
  mrb_value first, second;
  mrb_int argc = mrb_get_args(mrb, "o|o", &first, &second);
  mrb_check_frozen(mrb, mrb_basic_ptr(self));
  std::optional<ByteSpan> span = Selector(mrb, self, false).Select(first, second, argc);
  if (!span) return mrb_nil_value();
  mrb_value removed = mrb_str_new(mrb, RSTRING_PTR(self) + span->begin, span->length);
  Splice(mrb, self, *span, mrb_str_new(mrb, nullptr, 0));
  return removed;
}

}  // namespace

void RegisterStringSlice(mrb_state* mrb) {
  RClass* string = mrb->string_class;
  mrb_define_method(mrb, string, "[]", String_aref, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "slice", String_aref, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "[]=", String_aset, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "slice!", String_slice_bang, MRB_ARGS_ANY());
}

// The interpreter reads `string[x]` with one Integer, String or Range without calling String#[]:
// its VM calls mrb_str_aref directly. The build wraps that function (ld --wrap) so that those
// reads count characters too. Only the VM refers to it from outside the library's string code.
extern "C" mrb_value __wrap_mrb_str_aref(mrb_state* mrb, mrb_value self, mrb_value index,
                                         mrb_value length) {
  if (mrb_undef_p(length)) return Slice(mrb, self, index, mrb_nil_value(), 1);
  return Slice(mrb, self, index, length, 2);
}
