/*
 * Measures, counts, steps backward over, decodes and encodes UTF-8 characters in raw byte text,
 * where any byte that does not begin a well-formed sequence counts as one character.
 * Utf8CharLength is the only validator: counting, boundary tests, stepping back and decoding all
 * go through it, so they agree on where characters begin. Encoding does no checking and needs a
 * valid code point.
 */
#include "rubyext/utf8.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

mrb_int Utf8CharLength(const char* p, const char* end) {
  auto byte = [&](mrb_int i) { return static_cast<unsigned char>(p[i]); };
  mrb_int available = end - p;
  unsigned char lead = byte(0);
  mrb_int need;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0, C1, F5 to FF and stray continuation bytes all fall through to the one-byte case below.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 1;
  }
  // A sequence cut short by the end is one byte, and available is checked before byte(1) is read,
  // so nothing past end is read; E0 80 80 fails here as overlong.
  if (available < need || byte(1) < low || byte(1) > high) return 1;
  for (mrb_int i = 2; i < need; ++i) {
    if (!IsContinuation(byte(i))) return 1;
  }
  return need;
}

mrb_int Utf8CharCount(const char* text, mrb_int length) {
  const char* end = text + length;
  mrb_int count = 0;
  for (const char* p = text; p < end; p += Utf8CharLength(p, end)) ++count;
  return count;
}

// Only a well-formed sequence spans more than one byte, and none of them begins with a
// continuation byte: so a character is inside a longer one exactly when a sequence that begins
// up to three bytes before it is longer than that distance.
bool Utf8IsCharBoundary(const char* text, mrb_int length, mrb_int offset) {
  for (mrb_int back = 1; back <= 3 && back <= offset; ++back) {
    if (Utf8CharLength(text + offset - back, text + length) > back) return false;
  }
  return true;
}

mrb_int Utf8PrevCharStart(const char* text, mrb_int offset) {
  // Passing text + offset as the end means a match must end exactly at offset: for E2 82 AC with
  // offset 3, the try at 2 bytes back gives length 1, and the try at 3 gives 3.
  for (mrb_int back = 2; back <= 4 && back <= offset; ++back) {
    const char* start = text + offset - back;
    if (Utf8CharLength(start, text + offset) == back) return offset - back;
  }
  return offset - 1;
}

int32_t Utf8Decode(const char* p, const char* end) {
  mrb_int length = Utf8CharLength(p, end);
  auto lead = static_cast<unsigned char>(p[0]);
  // A one-byte character with its high bit set is a stray byte, so it decodes to -1.
  if (length == 1) return lead < 0x80 ? lead : -1;
  // The lead byte's mask keeps its payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4.
  int32_t code = lead & (0xFF >> (length + 1));
  for (mrb_int i = 1; i < length; ++i)
    code = (code << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
  return code;
}

int Utf8Encode(uint32_t code_point, char out[4]) {
  if (code_point < 0x80) {
    out[0] = static_cast<char>(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code_point >> 6));
    out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 2;
  }
  if (code_point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code_point >> 12));
    out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code_point >> 18));
  out[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
  return 4;
}
