/*
 * Registers the exit, JSON, Regexp, MatchData, String regexp and UTF-8 String extensions in one
 * interpreter, in turn.
 */
#include "rubyext/rubyext.h"

#include "rubyext/exit.h"
#include "rubyext/json.h"
#include "rubyext/regexp.h"
#include "rubyext/string_utf8.h"

void RegisterRubyExtensions(mrb_state* mrb) {
  RegisterKernelExit(mrb);
  RegisterJson(mrb);
  RegisterRegexp(mrb);
  RegisterMatchData(mrb);
  RegisterStringRegexp(mrb);
  RegisterStringUtf8(mrb);
}
