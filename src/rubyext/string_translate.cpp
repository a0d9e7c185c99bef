// String#tr, tr_s, delete, squeeze and count (and their ! forms) on UTF-8 characters. A byte
// outside any character is a character of its own, as everywhere in these String methods.
#include "rubyext/string_utf8.h"

#include <mruby/array.h>
#include <mruby/string.h>

#include <cstdint>
#include <cstring>

#include "rubyext/utf8.h"

namespace {

// A character as a number: its code point, or kStrayByte plus the byte.
using Char = uint32_t;
constexpr Char kStrayByte = 0x110000;

Char CharAt(const char* p, const char* end) {
  int32_t code = Utf8Decode(p, end);
  return code >= 0 ? static_cast<Char>(code) : kStrayByte + static_cast<unsigned char>(*p);
}

void AppendChar(mrb_state* mrb, mrb_value out, Char c) {
  if (c >= kStrayByte) {
    char byte = static_cast<char>(c - kStrayByte);
    mrb_str_cat(mrb, out, &byte, 1);
    return;
  }
  char bytes[4];
  mrb_str_cat(mrb, out, bytes, Utf8Encode(c, bytes));
}

// The characters of a tr argument in the order listed: "a-z" stands for a range, "\" takes the
// next character as it is, and in a set that may negate (every one but tr's replacement) a
// leading "^" with more after it means every other character.
// The list is kept in a String of the interpreter's (a byte for "^", then the ranges), so that
// nothing needs freeing when a call made while it is in use raises into the script.
class CharList {
 public:
  // Reads a tr argument; a descending range raises ArgumentError.
  static CharList Read(mrb_state* mrb, mrb_value set, bool may_negate = true) {
    const char* p = RSTRING_PTR(set);
    const char* end = p + RSTRING_LEN(set);
    const char negated = may_negate && end - p > 1 && *p == '^';
    if (negated) ++p;
    CharList list(mrb_str_new(mrb, &negated, 1));
    while (p < end) {
      const char* first_at = p;
      Range range{Next(p, end), 0};
      range.last = range.first;
      if (p < end && *p == '-' && p + 1 < end) {
        ++p;
        range.last = Next(p, end);
        if (range.last < range.first) {
          mrb_raisef(mrb, E_ARGUMENT_ERROR, "invalid range \"%v\" in string transliteration",
                     mrb_str_new(mrb, first_at, p - first_at));
        }
      }
      mrb_str_cat(mrb, list.kept_, reinterpret_cast<const char*>(&range), sizeof range);
    }
    return list;
  }

  // A list read before, from what Kept() gave.
  explicit CharList(mrb_value kept) : kept_(kept) {}
  mrb_value Kept() const { return kept_; }

  bool Negated() const { return RSTRING_PTR(kept_)[0] != 0; }
  bool Empty() const { return RangeCount() == 0; }

  // Whether the argument stands for the character, "^" taken into account.
  bool Contains(Char c) const { return (Position(c) >= 0) != Negated(); }

  // Where the character is listed (the last listing when it is listed twice), or -1.
  int64_t Position(Char c) const {
    int64_t found = -1;
    int64_t position = 0;
    for (mrb_int i = 0; i < RangeCount(); ++i) {
      const Range range = RangeAt(i);
      if (c >= range.first && c <= range.last) found = position + (c - range.first);
      position += range.last - range.first + 1;
    }
    return found;
  }

  // The character listed at `position`; the last one for a position beyond the list.
  Char At(int64_t position) const {
    for (mrb_int i = 0; i < RangeCount(); ++i) {
      const Range range = RangeAt(i);
      int64_t size = range.last - range.first + 1;
      if (position < size) return range.first + static_cast<Char>(position);
      position -= size;
    }
    return RangeAt(RangeCount() - 1).last;
  }

 private:
  struct Range {
    Char first;
    Char last;
  };

  static Char Next(const char*& p, const char* end) {
    if (*p == '\\' && p + 1 < end) ++p;
    Char c = CharAt(p, end);
    p += Utf8CharLength(p, end);
    return c;
  }

  mrb_int RangeCount() const {
    return (RSTRING_LEN(kept_) - 1) / static_cast<mrb_int>(sizeof(Range));
  }
  // Copied out: the String's bytes need not be aligned for a Range.
  Range RangeAt(mrb_int i) const {
    Range range;
    std::memcpy(&range, RSTRING_PTR(kept_) + 1 + i * static_cast<mrb_int>(sizeof range),
                sizeof range);
    return range;
  }

  mrb_value kept_;
};

// Every character of the text that all the lists contain (every character for no list). The
// lists are kept in an Array of the interpreter's, for the same reason as their ranges.
class CharFilter {
 public:
  // The method's arguments, of which delete and count need at least one.
  static CharFilter FromArguments(mrb_state* mrb, bool one_needed) {
    const mrb_value* specs;
    mrb_int count;
    mrb_get_args(mrb, "*", &specs, &count);
    if (one_needed && count == 0) {
      mrb_raise(mrb, E_ARGUMENT_ERROR, "wrong number of arguments (given 0, expected 1+)");
    }
    CharFilter filter(mrb_ary_new_capa(mrb, count));
    for (mrb_int i = 0; i < count; ++i) {
      CharList list = CharList::Read(mrb, mrb_ensure_string_type(mrb, specs[i]));
      mrb_ary_push(mrb, filter.lists_, list.Kept());
    }
    return filter;
  }

  bool Contains(Char c) const {
    for (mrb_int i = 0; i < RARRAY_LEN(lists_); ++i) {
      if (!CharList(RARRAY_PTR(lists_)[i]).Contains(c)) return false;
    }
    return true;
  }

 private:
  explicit CharFilter(mrb_value lists) : lists_(lists) {}
  mrb_value lists_;
};

template <typename Visit>
void EachChar(mrb_value text, Visit visit) {
  const char* p = RSTRING_PTR(text);
  const char* end = p + RSTRING_LEN(text);
  while (p < end) {
    Char c = CharAt(p, end);
    p += Utf8CharLength(p, end);
    visit(c);
  }
}

// The ! forms change the text and answer nil when nothing changed.
mrb_value Finish(mrb_state* mrb, mrb_value self, mrb_value out, bool in_place) {
  if (!in_place) return out;
  mrb_check_frozen(mrb, mrb_basic_ptr(self));
  if (mrb_str_equal(mrb, self, out)) return mrb_nil_value();
  mrb_funcall_argv(mrb, self, mrb_intern_lit(mrb, "replace"), 1, &out);
  return self;
}

// tr and tr_s: each character listed in `from` becomes the one at the same place in `to` (or its
// last); none when `to` is empty. tr_s writes a run of one translated character once.
mrb_value Translate(mrb_state* mrb, mrb_value self, bool squeeze, bool in_place) {
  mrb_value from_spec, to_spec;
  mrb_get_args(mrb, "SS", &from_spec, &to_spec);
  const CharList from = CharList::Read(mrb, from_spec);
  const CharList to = CharList::Read(mrb, to_spec, false);
  mrb_value out = mrb_str_new_capa(mrb, RSTRING_LEN(self));
  bool after_translated = false;
  Char last = 0;
  EachChar(self, [&](Char c) {
    int64_t position = from.Position(c);
    if ((position >= 0) == from.Negated()) {
      AppendChar(mrb, out, c);
      after_translated = false;
      return;
    }
    if (to.Empty()) return;
    Char replacement = to.At(from.Negated() ? INT64_MAX : position);
    if (squeeze && after_translated && replacement == last) return;
    AppendChar(mrb, out, replacement);
    after_translated = true;
    last = replacement;
  });
  return Finish(mrb, self, out, in_place);
}

mrb_value Delete(mrb_state* mrb, mrb_value self, bool in_place) {
  CharFilter filter = CharFilter::FromArguments(mrb, true);
  mrb_value out = mrb_str_new_capa(mrb, RSTRING_LEN(self));
  EachChar(self, [&](Char c) {
    if (!filter.Contains(c)) AppendChar(mrb, out, c);
  });
  return Finish(mrb, self, out, in_place);
}

mrb_value Squeeze(mrb_state* mrb, mrb_value self, bool in_place) {
  CharFilter filter = CharFilter::FromArguments(mrb, false);
  mrb_value out = mrb_str_new_capa(mrb, RSTRING_LEN(self));
  bool any = false;
  Char last = 0;
  EachChar(self, [&](Char c) {
    if (!(any && c == last && filter.Contains(c))) AppendChar(mrb, out, c);
    any = true;
    last = c;
  });
  return Finish(mrb, self, out, in_place);
}

mrb_value String_count(mrb_state* mrb, mrb_value self) {
  CharFilter filter = CharFilter::FromArguments(mrb, true);
  mrb_int found = 0;
  EachChar(self, [&](Char c) { found += filter.Contains(c); });
  return mrb_int_value(mrb, found);
}

mrb_value String_tr(mrb_state* mrb, mrb_value self) { return Translate(mrb, self, false, false); }
mrb_value String_tr_bang(mrb_state* mrb, mrb_value self) {
  return Translate(mrb, self, false, true);
}
mrb_value String_tr_s(mrb_state* mrb, mrb_value self) { return Translate(mrb, self, true, false); }
mrb_value String_tr_s_bang(mrb_state* mrb, mrb_value self) {
  return Translate(mrb, self, true, true);
}
mrb_value String_delete(mrb_state* mrb, mrb_value self) { return Delete(mrb, self, false); }
mrb_value String_delete_bang(mrb_state* mrb, mrb_value self) { return Delete(mrb, self, true); }
mrb_value String_squeeze(mrb_state* mrb, mrb_value self) { return Squeeze(mrb, self, false); }
mrb_value String_squeeze_bang(mrb_state* mrb, mrb_value self) { return Squeeze(mrb, self, true); }

}  // namespace

void RegisterStringTranslate(mrb_state* mrb) {
  RClass* string = mrb->string_class;
  mrb_define_method(mrb, string, "tr", String_tr, MRB_ARGS_REQ(2));
  mrb_define_method(mrb, string, "tr!", String_tr_bang, MRB_ARGS_REQ(2));
  mrb_define_method(mrb, string, "tr_s", String_tr_s, MRB_ARGS_REQ(2));
  mrb_define_method(mrb, string, "tr_s!", String_tr_s_bang, MRB_ARGS_REQ(2));
  mrb_define_method(mrb, string, "delete", String_delete, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "delete!", String_delete_bang, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "squeeze", String_squeeze, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "squeeze!", String_squeeze_bang, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "count", String_count, MRB_ARGS_ANY());
}
