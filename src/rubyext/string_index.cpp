// String#index and rindex: character positions in and out. index also takes a Regexp.
#include "rubyext/string_utf8.h"

#include <mruby/string.h>

#include "rubyext/regexp.h"
#include "rubyext/string_positions.h"
#include "rubyext/utf8.h"

namespace {

// Turns the character position into a byte offset, searches there (by Regexp, or for a String only
// at character starts), then maps the byte offset of the find back to a character index.
mrb_value String_index(mrb_state* mrb, mrb_value self) {
  mrb_value pattern;
  mrb_int position = 0;
  mrb_get_args(mrb, "o|i", &pattern, &position);
  bool regexp = IsRegexp(mrb, pattern);
  if (!regexp) pattern = mrb_ensure_string_type(mrb, pattern);
  // A negative position counts from the end; one outside the text gives -1 and so nil, e.g.
  // position 9 in a 5-character String.
  mrb_int start = CharPositionToByte(mrb, self, position);
  if (regexp) {
    mrb_value match = start < 0 ? mrb_nil_value() : RegexpSearch(mrb, pattern, self, start);
    // $~ is set even when nothing matched, so a miss clears it.
    SetLastMatch(mrb, match);
    if (mrb_nil_p(match)) return match;
    mrb_int begin, end;
    MatchGroupBytes(mrb, match, 0, &begin, &end);
    return CharIndexValue(mrb, self, begin);
  }
  mrb_int found = start < 0 ? -1 : FindAtCharStart(self, pattern, start);
  return found < 0 ? mrb_nil_value() : CharIndexValue(mrb, self, found);
}

// The last character position, at most `position`, where the String occurs.
mrb_value String_rindex(mrb_state* mrb, mrb_value self) {
  mrb_value needle;
  mrb_int position;
  mrb_int argc = mrb_get_args(mrb, "S|i", &needle, &position);
  CharPositions positions(mrb, self);
  mrb_int count = positions.Count();
  // A missing or too-large position searches from the end, e.g. 9 with 5 characters becomes 5.
  if (argc < 2 || position > count) position = count;
  // Counts from the end: -2 with 5 characters becomes 3.
  if (position < 0) position += count;
  if (position < 0) return mrb_nil_value();
  // Steps back one character at a time; offset 0 is tried last and ends the loop.
  for (mrb_int offset = positions.ByteOffset(position);;
       offset = Utf8PrevCharStart(positions.Text(), offset)) {
    if (OccursAtCharStart(self, needle, offset)) {
      return mrb_int_value(mrb, positions.CharIndex(offset));
    }
    if (offset == 0) return mrb_nil_value();
  }
}

}  // namespace

void RegisterStringIndex(mrb_state* mrb) {
  mrb_define_method(mrb, mrb->string_class, "index", String_index, MRB_ARGS_ANY());
  mrb_define_method(mrb, mrb->string_class, "rindex", String_rindex, MRB_ARGS_ANY());
}
