/*
 * Formats the message into a 4096-byte buffer, so longer text is cut off. It then converts the
 * message from the system code page to UTF-8 and raises it as RuntimeError on gMrb.
 */
#include "script/script_error.h"

#include <mruby.h>
#include <mruby/string.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/codepage.h"
#include "script/engine.h"

void ScriptError(const char* format, ...) {
  char message[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  char* utf8 = AnsiToUtf8(message);
  mrb_value exception =
      mrb_exc_new(gMrb, mrb_class_get(gMrb, "RuntimeError"), utf8, std::strlen(utf8));
  // The copy is freed before raising because mrb_exc_raise does not come back here.
  delete[] utf8;
  mrb_exc_raise(gMrb, exception);
  __builtin_unreachable();
}
