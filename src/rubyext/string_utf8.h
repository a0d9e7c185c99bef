// String's methods that count or index characters, on UTF-8 characters; bytesize and bytes keep
// counting bytes.
#pragma once

#include <mruby.h>

void RegisterStringUtf8(mrb_state* mrb);
void RegisterStringSlice(mrb_state* mrb);      // [], slice, []= and slice!
void RegisterStringIndex(mrb_state* mrb);      // index and rindex
void RegisterStringTranslate(mrb_state* mrb);  // tr, tr_s, delete, squeeze, count
void RegisterStringInspect(mrb_state* mrb);

// The byte offset of the first occurrence of `needle` in `self` that begins a character, at or
// after byte `start` (itself the start of a character); -1 when there is none.
mrb_int FindAtCharStart(mrb_value self, mrb_value needle, mrb_int start);
