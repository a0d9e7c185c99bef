// Positions in UTF-8 text. A byte that does not begin a well-formed sequence (a stray
// continuation byte, a truncated or overlong sequence, a surrogate) is one character of its own.
#pragma once

#include <mruby.h>

#include <cstdint>

// Bytes of the character at p (at least 1, never past end).
mrb_int Utf8CharLength(const char* p, const char* end);

mrb_int Utf8CharCount(const char* text, mrb_int length);

// Whether byte `offset` (0..length) begins a character or is the end of the text, rather than
// lying inside a character.
bool Utf8IsCharBoundary(const char* text, mrb_int length, mrb_int offset);

// Where the character that ends at byte `offset` (a boundary above 0) begins.
mrb_int Utf8PrevCharStart(const char* text, mrb_int offset);

// The code point of a well-formed character at p, or -1 when it is an invalid byte.
int32_t Utf8Decode(const char* p, const char* end);

// Writes the UTF-8 form of a code point (0..0x10FFFF, no surrogates) and returns its length.
int Utf8Encode(uint32_t code_point, char out[4]);
