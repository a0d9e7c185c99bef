/*
 * Converts UTF-8 to UTF-16 with two MultiByteToWideChar calls: one to size the text, terminator
 * included, and one to fill a String's buffer. If either fails, the result is empty.
 */
#include "text/font_text.h"

#include <mruby/string.h>

#include "platform/win32/codepage.h"

const char16_t* ToUtf16(mrb_state* mrb, const char* utf8) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (units <= 0) return u"";
  // String memory is at least pointer-aligned, embedded or not.
  mrb_value holder = mrb_str_buf_new(mrb, static_cast<size_t>(units) * sizeof(char16_t));
  auto* text = reinterpret_cast<char16_t*>(RSTRING_PTR(holder));
  if (MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text, units) != units) return u"";
  return text;
}
