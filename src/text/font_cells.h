// How a text is cut into the cells of a Font: one UTF-16 unit each, or an escape that names a
// cell of the external-character (gaiji) image or of the icon image by its number.
#pragma once

#include <cstddef>
#include <cstdint>

// The escape characters, one of each for the whole process; 0: that escape is off.
extern char16_t gGaijiEscape;
extern char16_t gIconEscape;

enum class CellKind : uint8_t {
  Glyph,     // shows `unit`
  Gaiji,     // cell `number` of the gaiji image
  Icon,      // cell `number` of the icon image
  BadGaiji,  // a gaiji escape followed by no number
  BadIcon,   // an icon escape followed by no number
};

struct TextCell {
  CellKind kind;
  char16_t unit;   // the glyph's unit; for escape cells, the escape
  int32_t number;  // gaiji or icon cell number
  size_t length;   // units the cell takes from the text
};

// The cell at text[i], for a NUL-terminated text with text[i] not 0.
TextCell CutCell(const char16_t* text, size_t i);

// Reads a base-10 number as wcstol does: white space, an optional sign, the longest run of
// decimal digits (ASCII and the other Unicode decimal digit runs), clamped to 32 bits. False,
// with nothing consumed, when no digit follows the white space and sign.
bool ReadDecimal(const char16_t* text, int32_t* value, size_t* consumed);

// Raises the script error of a malformed escape cell (BadGaiji or BadIcon).
[[noreturn]] void RaiseBadEscape(CellKind kind);
