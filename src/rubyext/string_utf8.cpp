// size and length, reverse, chars and each_char, ljust, rjust and center, ord, Integer#chr.
#include "rubyext/string_utf8.h"

#include <mruby/array.h>
#include <mruby/string.h>

#include "rubyext/string_positions.h"
#include "rubyext/utf8.h"

namespace {

mrb_int CharCount(mrb_state* mrb, mrb_value string) { return CharPositions(mrb, string).Count(); }

mrb_value String_size(mrb_state* mrb, mrb_value self) {
  return mrb_int_value(mrb, CharCount(mrb, self));
}

// Copies the characters into a new String from its end backward, keeping each character's bytes in
// their order; "aé" (61 C3 A9) becomes C3 A9 61, and a stray byte moves as one character.
mrb_value Reversed(mrb_state* mrb, mrb_value self) {
  const char* text = RSTRING_PTR(self);
  const char* end = text + RSTRING_LEN(self);
  // The String is made at the full byte length, and every byte is then written, because the
  // character lengths add up to that length.
  mrb_value out = mrb_str_new(mrb, nullptr, RSTRING_LEN(self));
  char* write = RSTRING_PTR(out) + RSTRING_LEN(out);
  for (const char* p = text; p < end;) {
    mrb_int length = Utf8CharLength(p, end);
    write -= length;
    for (mrb_int i = 0; i < length; ++i) write[i] = p[i];
    p += length;
  }
  return out;
}

mrb_value String_reverse(mrb_state* mrb, mrb_value self) { return Reversed(mrb, self); }

mrb_value String_reverse_bang(mrb_state* mrb, mrb_value self) {
  mrb_value reversed = Reversed(mrb, self);
  // The result is whatever replace answers for the reversed text.
  return mrb_funcall_argv(mrb, self, mrb_intern_lit(mrb, "replace"), 1, &reversed);
}

mrb_value Chars(mrb_state* mrb, mrb_value self) {
  // The Array is sized to the character count up front, so pushing one String per character does
  // not grow it.
  mrb_value chars = mrb_ary_new_capa(mrb, CharCount(mrb, self));
  const char* text = RSTRING_PTR(self);
  const char* end = text + RSTRING_LEN(self);
  int arena = mrb_gc_arena_save(mrb);
  for (const char* p = text; p < end;) {
    mrb_int length = Utf8CharLength(p, end);
    mrb_ary_push(mrb, chars, mrb_str_new(mrb, p, length));
    // Each new String is reachable through the Array once pushed, so restoring the arena after
    // each push keeps it from growing with long text.
    mrb_gc_arena_restore(mrb, arena);
    p += length;
  }
  return chars;
}

// Gives the block each character of the text as it is at the call, and returns the String.
mrb_value YieldChars(mrb_state* mrb, mrb_value self, mrb_value block) {
  mrb_value chars = Chars(mrb, self);
  // The block runs over a separate Array, so a block that changes the receiver does not change
  // which characters are given.
  for (mrb_int i = 0; i < RARRAY_LEN(chars); ++i) mrb_yield(mrb, block, mrb_ary_ref(mrb, chars, i));
  return self;
}

mrb_value String_chars(mrb_state* mrb, mrb_value self) {
  mrb_value block;
  mrb_get_args(mrb, "&", &block);
  return mrb_nil_p(block) ? Chars(mrb, self) : YieldChars(mrb, self, block);
}

mrb_value String_each_char(mrb_state* mrb, mrb_value self) {
  mrb_value block;
  mrb_get_args(mrb, "&", &block);
  if (mrb_nil_p(block)) {
    // Without a block, the result is to_enum(:each_char).
    mrb_value name = mrb_symbol_value(mrb_intern_lit(mrb, "each_char"));
    return mrb_funcall_argv(mrb, self, mrb_intern_lit(mrb, "to_enum"), 1, &name);
  }
  return YieldChars(mrb, self, block);
}

// The bytes of the first `count` characters of `pad` repeated over and over; ArgumentError when
// that is more than a String can hold.
mrb_int PaddingBytes(mrb_state* mrb, mrb_value pad, mrb_int count) {
  // The caller must pass a non-empty pad, because count % pad_chars divides by the character
  // count; Justify raises for an empty pad before calling this.
  CharPositions positions(mrb, pad);
  mrb_int pad_chars = positions.Count();
  // The bytes are whole copies of pad plus the leading count % pad_chars characters: count 5 with
  // pad "ab" gives 2 copies (4 bytes) plus the first character.
  mrb_int rest = positions.ByteOffset(count % pad_chars);
  mrb_int bytes;
  if (__builtin_mul_overflow(count / pad_chars, RSTRING_LEN(pad), &bytes) ||
      __builtin_add_overflow(bytes, rest, &bytes)) {
    mrb_raise(mrb, E_ARGUMENT_ERROR, "argument too big");
  }
  return bytes;
}

// Appends the first `bytes` bytes of `pad` repeated over and over (as PaddingBytes counts them).
void AppendPadding(mrb_state* mrb, mrb_value out, mrb_value pad, mrb_int bytes) {
  // Whole copies are written while they fit, then a leading part whose length PaddingBytes put at
  // a character's end, so no character is cut.
  for (; bytes >= RSTRING_LEN(pad); bytes -= RSTRING_LEN(pad)) mrb_str_cat_str(mrb, out, pad);
  mrb_str_cat(mrb, out, RSTRING_PTR(pad), bytes);
}

// Pads to `width` characters, `left_halves` halves of the padding (0, 1 or 2) before the text.
mrb_value Justify(mrb_state* mrb, mrb_value self, int left_halves) {
  mrb_int width;
  mrb_value pad = mrb_str_new_lit(mrb, " ");
  mrb_get_args(mrb, "i|S", &width, &pad);
  if (RSTRING_LEN(pad) == 0) mrb_raise(mrb, E_ARGUMENT_ERROR, "zero width padding");
  mrb_int missing = width - CharCount(mrb, self);
  // Text already at or beyond the width is still returned as a new String.
  if (missing <= 0) return mrb_str_dup(mrb, self);
  // For center the left side gets the smaller half: "abc" padded to 8 is missing 5, so 2 go left
  // and 3 go right.
  mrb_int left = left_halves == 2 ? missing : left_halves == 1 ? missing / 2 : 0;
  mrb_int left_bytes = PaddingBytes(mrb, pad, left);
  mrb_int right_bytes = PaddingBytes(mrb, pad, missing - left);
  mrb_int total;
  if (__builtin_add_overflow(left_bytes, right_bytes, &total) ||
      __builtin_add_overflow(total, RSTRING_LEN(self) + 1, &total)) {  // + 1: the closing NUL
    mrb_raise(mrb, E_ARGUMENT_ERROR, "argument too big");
  }
  // The capacity is the exact byte total, so the three appends below fit in one allocation.
  mrb_value out = mrb_str_new_capa(mrb, total - 1);
  AppendPadding(mrb, out, pad, left_bytes);
  mrb_str_cat_str(mrb, out, self);
  AppendPadding(mrb, out, pad, right_bytes);
  return out;
}

mrb_value String_ljust(mrb_state* mrb, mrb_value self) { return Justify(mrb, self, 0); }
mrb_value String_center(mrb_state* mrb, mrb_value self) { return Justify(mrb, self, 1); }
mrb_value String_rjust(mrb_state* mrb, mrb_value self) { return Justify(mrb, self, 2); }

mrb_value String_ord(mrb_state* mrb, mrb_value self) {
  if (RSTRING_LEN(self) == 0) mrb_raise(mrb, E_ARGUMENT_ERROR, "empty string");
  int32_t code = Utf8Decode(RSTRING_PTR(self), RSTRING_PTR(self) + RSTRING_LEN(self));
  // Only the first character is decoded and the rest is ignored; an invalid first byte raises
  // instead of giving a number.
  if (code < 0) mrb_raise(mrb, E_ARGUMENT_ERROR, "invalid byte sequence in UTF-8");
  return mrb_int_value(mrb, code);
}

// The UTF-8 character of a code point.
mrb_value Integer_chr(mrb_state* mrb, mrb_value self) {
  mrb_value encoding;
  mrb_get_args(mrb, "|o", &encoding);
  char bytes[4];
  return mrb_str_new(mrb, bytes, EncodeCodePoint(mrb, mrb_integer(self), bytes));
}

}  // namespace

int EncodeCodePoint(mrb_state* mrb, mrb_int code, char out[4]) {
  // Negative numbers, numbers past 0x10FFFF and surrogates raise here, which keeps Utf8Encode's
  // precondition.
  if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    mrb_raisef(mrb, E_RANGE_ERROR, "%i out of char range", code);
  }
  return Utf8Encode(static_cast<uint32_t>(code), out);
}

void RegisterStringUtf8(mrb_state* mrb) {
  RegisterCharPositions(mrb);
  RClass* string = mrb->string_class;
  mrb_define_method(mrb, string, "size", String_size, MRB_ARGS_ANY());
  // length uses the same function as size, so both count characters.
  mrb_define_method(mrb, string, "length", String_size, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "reverse", String_reverse, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "reverse!", String_reverse_bang, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "chars", String_chars, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "each_char", String_each_char, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "ljust", String_ljust, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "rjust", String_rjust, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "center", String_center, MRB_ARGS_ANY());
  mrb_define_method(mrb, string, "ord", String_ord, MRB_ARGS_ANY());
  mrb_define_method(mrb, mrb->integer_class, "chr", Integer_chr, MRB_ARGS_ANY());
  RegisterStringSlice(mrb);
  RegisterStringIndex(mrb);
  RegisterStringTranslate(mrb);
  RegisterStringInspect(mrb);
  RegisterStringSearch(mrb);
  RegisterStringEnds(mrb);
  RegisterStringAppend(mrb);
}
