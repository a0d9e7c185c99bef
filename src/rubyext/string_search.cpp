// Finding a String in a String: a match counts only where it covers whole characters, so that a
// piece of a character (or bytes that are not UTF-8) is never found inside one. index, rindex,
// [], slice, slice!, include?, sub, gsub, scan and split all search this way.
#include <mruby.h>
#include <mruby/string.h>

#include <cstring>

#include "rubyext/regexp.h"
#include "rubyext/string_utf8.h"
#include "rubyext/utf8.h"

bool OccursAtCharStart(mrb_value self, mrb_value needle, mrb_int offset) {
  const char* text = RSTRING_PTR(self);
  mrb_int length = RSTRING_LEN(self);
  mrb_int after = offset + RSTRING_LEN(needle);
  return after <= length &&
         std::memcmp(text + offset, RSTRING_PTR(needle), RSTRING_LEN(needle)) == 0 &&
         Utf8IsCharBoundary(text, length, after);
}

mrb_int FindAtCharStart(mrb_value self, mrb_value needle, mrb_int start) {
  const char* text = RSTRING_PTR(self);
  const char* end = text + RSTRING_LEN(self);
  for (const char* p = text + start;; p += Utf8CharLength(p, end)) {
    if (OccursAtCharStart(self, needle, p - text)) return p - text;
    if (p >= end) return -1;
  }
}

mrb_value SearchPattern(mrb_state* mrb, mrb_value pattern, mrb_value regexp, mrb_value subject,
                        mrb_int start) {
  if (!mrb_string_p(pattern)) return RegexpSearch(mrb, regexp, subject, start);
  mrb_int found = FindAtCharStart(subject, pattern, start);
  if (found < 0) return mrb_nil_value();
  const size_t span[2] = {static_cast<size_t>(found),
                          static_cast<size_t>(found + RSTRING_LEN(pattern))};
  return NewMatchData(mrb, regexp, subject, span, 1);
}

namespace {

mrb_value String_include_p(mrb_state* mrb, mrb_value self) {
  mrb_value needle;
  mrb_get_args(mrb, "S", &needle);
  return mrb_bool_value(FindAtCharStart(self, needle, 0) >= 0);
}

}  // namespace

void RegisterStringSearch(mrb_state* mrb) {
  mrb_define_method(mrb, mrb->string_class, "include?", String_include_p, MRB_ARGS_REQ(1));
}
