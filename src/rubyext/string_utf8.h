// String's methods that count or index characters, on UTF-8 characters; bytesize and bytes keep
// counting bytes.
#pragma once

#include <mruby.h>

void RegisterStringUtf8(mrb_state* mrb);
void RegisterStringSlice(mrb_state* mrb);      // [], slice, []= and slice!
void RegisterStringIndex(mrb_state* mrb);      // index and rindex
void RegisterStringTranslate(mrb_state* mrb);  // tr, tr_s, delete, squeeze, count
void RegisterStringInspect(mrb_state* mrb);
void RegisterStringSearch(mrb_state* mrb);  // include?
void RegisterStringEnds(mrb_state* mrb);    // chr, chop, chomp, end_with?, delete_prefix/suffix
void RegisterStringAppend(mrb_state* mrb);  // << and concat

// Writes the UTF-8 form of a code point as Integer#chr gives it and returns its length;
// RangeError for a number that is no character's.
int EncodeCodePoint(mrb_state* mrb, mrb_int code, char out[4]);

// Whether `needle` occurs in `self` at byte `offset` (the start of a character) and ends where a
// character ends.
bool OccursAtCharStart(mrb_value self, mrb_value needle, mrb_int offset);

// The byte offset of the first occurrence of `needle` in `self` that covers whole characters, at
// or after byte `start` (itself the start of a character); -1 when there is none.
mrb_int FindAtCharStart(mrb_value self, mrb_value needle, mrb_int start);

// The next match of a sub or gsub pattern from byte `start` of `subject`, a MatchData or nil:
// a Regexp's own search, or a String's occurrence found as FindAtCharStart finds it. `regexp` is
// the pattern as a Regexp (RegexpForPattern).
mrb_value SearchPattern(mrb_state* mrb, mrb_value pattern, mrb_value regexp, mrb_value subject,
                        mrb_int start);
