// String#inspect as Ruby shows a UTF-8 String: well-formed characters as they are, so that p shows
// Japanese text readably; a byte outside any character as \xHH; control characters by their
// short escape or as \uHHHH; a backslash before ", \ and a # that would start an interpolation.
#include "rubyext/string_utf8.h"

#include <mruby/string.h>

#include <cstdio>

#include "rubyext/utf8.h"

namespace {

char ShortEscape(int32_t code) {
  switch (code) {
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    case '\f':
      return 'f';
    case '\v':
      return 'v';
    case '\b':
      return 'b';
    case '\a':
      return 'a';
    case 0x1B:
      return 'e';
    default:
      return 0;
  }
}

// The C0 and C1 controls, DEL, and the line and paragraph separators: characters that show
// nothing readable on a console.
bool IsUnprintable(int32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

bool NeedsBackslash(int32_t code, const char* next, const char* end) {
  if (code == '"' || code == '\\') return true;
  return code == '#' && next < end && (*next == '{' || *next == '$' || *next == '@');
}

mrb_value String_inspect(mrb_state* mrb, mrb_value self) {
  const char* p = RSTRING_PTR(self);
  const char* end = p + RSTRING_LEN(self);
  mrb_value out = mrb_str_new_capa(mrb, RSTRING_LEN(self) + 2);
  mrb_str_cat_lit(mrb, out, "\"");
  while (p < end) {
    mrb_int length = Utf8CharLength(p, end);
    int32_t code = Utf8Decode(p, end);
    char escape[16];
    if (code < 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(*p));
    } else if (NeedsBackslash(code, p + length, end)) {
      std::snprintf(escape, sizeof escape, "\\%c", static_cast<char>(code));
    } else if (char letter = ShortEscape(code)) {
      std::snprintf(escape, sizeof escape, "\\%c", letter);
    } else if (IsUnprintable(code)) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
    } else {
      mrb_str_cat(mrb, out, p, length);
      p += length;
      continue;
    }
    mrb_str_cat_cstr(mrb, out, escape);
    p += length;
  }
  mrb_str_cat_lit(mrb, out, "\"");
  return out;
}

}  // namespace

void RegisterStringInspect(mrb_state* mrb) {
  mrb_define_method(mrb, mrb->string_class, "inspect", String_inspect, MRB_ARGS_NONE());
}
