// The top-level functions: loadscript, loadtext, sjis, utf8, hvrtest.
#pragma once

#include <mruby.h>

#include <cstddef>

void RegisterObjectFunctions(mrb_state* mrb);

// Text-mode reading: each CR LF pair becomes LF and a byte 0x1A ends the text. Works in
// place and returns the new length.
size_t ConvertTextMode(char* text, size_t length);
