// Texts handed to the Font class, in the UTF-16 form its cells are cut from.
#pragma once

#include <mruby.h>

// The UTF-16 form of a UTF-8 text, NUL-terminated. It lives in the interpreter's memory until
// the calling binding returns, so an error raised while it is in use cannot leak it.
const char16_t* ToUtf16(mrb_state* mrb, const char* utf8);
