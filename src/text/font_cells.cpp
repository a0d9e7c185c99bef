/*
 * Cuts UTF-16 text into cells: plain glyphs, or gaiji and icon escapes made of an escape unit
 * followed by a decimal number. The two escape units are globals, and a value of 0 turns that
 * escape off. A doubled escape unit stands for the unit itself. ReadDecimal parses the number,
 * allowing leading white space, a sign and digits from several scripts, and clamps the result to
 * int32_t. A malformed escape gives a Bad cell, which RaiseBadEscape turns into a script error.
 */
#include "text/font_cells.h"

#include "script/script_error.h"

char16_t gGaijiEscape = 0;
char16_t gIconEscape = 0;

namespace {

// The first units of the ten-digit runs that count as decimal digits besides ASCII's.
constexpr char16_t kDigitZeros[] = {0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6,
                                    0x0B66, 0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0,
                                    0x0F20, 0x1040, 0x17E0, 0x1810, 0xFF10};

int DigitValue(char16_t unit) {
  // Besides ASCII, a unit inside one of the kDigitZeros runs counts as a digit; for example,
  // 0xFF13 gives 0xFF13 - 0xFF10 = 3.
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  for (char16_t zero : kDigitZeros) {
    if (unit >= zero && unit < zero + 10) return unit - zero;
  }
  return -1;
}

// Unicode's white space.
bool IsWhiteSpace(char16_t unit) {
  return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 ||
         unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 ||
         unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

TextCell EscapeCell(const char16_t* text, size_t i, CellKind kind, CellKind malformed) {
  int32_t number = 0;
  size_t consumed = 0;
  // Without a number the escape becomes a one-unit malformed cell. Otherwise the cell spans the
  // escape and all that ReadDecimal consumed; an escape followed by " 12" gives length 4 and value
  // 12.
  if (!ReadDecimal(text + i + 1, &number, &consumed)) return {malformed, text[i], 0, 1};
  return {kind, text[i], number, 1 + consumed};
}

}  // namespace

bool ReadDecimal(const char16_t* text, int32_t* value, size_t* consumed) {
  size_t i = 0;
  while (IsWhiteSpace(text[i])) ++i;
  const bool negative = text[i] == u'-';
  if (text[i] == u'-' || text[i] == u'+') ++i;
  if (DigitValue(text[i]) < 0) return false;
  // Past 2^31 the magnitude only needs to stay out of range: it is clamped below.
  int64_t magnitude = 0;
  for (int digit; (digit = DigitValue(text[i])) >= 0; ++i) {
    // Once the magnitude passes INT32_MAX it stops growing, so the remaining digits are still
    // consumed without int64 overflow. 99999999999 stops at 9999999999 and then clamps to
    // INT32_MAX.
    magnitude = magnitude > INT32_MAX ? magnitude : magnitude * 10 + digit;
  }
  const int64_t signed_value = negative ? -magnitude : magnitude;
  *value = static_cast<int32_t>(signed_value < INT32_MIN   ? INT32_MIN
                                : signed_value > INT32_MAX ? INT32_MAX
                                                           : signed_value);
  *consumed = i;
  return true;
}

TextCell CutCell(const char16_t* text, size_t i) {
  const char16_t unit = text[i];
  if (gGaijiEscape != 0 && unit == gGaijiEscape) {
    // A doubled escape is a single literal glyph two units long.
    if (text[i + 1] == gGaijiEscape) return {CellKind::Glyph, unit, 0, 2};
    return EscapeCell(text, i, CellKind::Gaiji, CellKind::BadGaiji);
  }
  if (gIconEscape != 0 && unit == gIconEscape) {
    if (text[i + 1] == gIconEscape) return {CellKind::Glyph, unit, 0, 2};
    return EscapeCell(text, i, CellKind::Icon, CellKind::BadIcon);
  }
  return {CellKind::Glyph, unit, 0, 1};
}

void RaiseBadEscape(CellKind kind) {
  if (kind == CellKind::BadGaiji) ScriptError("外字指定がおかしいです。");
  // Every kind other than BadGaiji gets the icon message.
  ScriptError("アイコン指定がおかしいです。");
}
