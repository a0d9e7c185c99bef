// Raising is a longjmp: nothing here holds anything with a destructor while it reads its
// arguments or raises.
#include <mruby.h>
#include <mruby/array.h>
#include <mruby/string.h>

#include <cstdio>

#include "platform/win32/codepage.h"
#include "script/script_error.h"
#include "text/font_cells.h"
#include "text/font_class.h"
#include "text/font_text.h"

namespace {

// A cell's units, at most the escape and a sign with ten digits, as a new UTF-8 String; an
// unpaired surrogate becomes U+FFFD.
mrb_value Utf8String(mrb_state* mrb, const char16_t* units, int count) {
  char utf8[64];
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, units, count, utf8, sizeof utf8, nullptr, nullptr);
  return mrb_str_new(mrb, utf8, bytes > 0 ? bytes : 0);
}

mrb_value CellString(mrb_state* mrb, const char16_t* text, size_t i, const TextCell& cell) {
  if (cell.kind == CellKind::Glyph) return Utf8String(mrb, text + i, static_cast<int>(cell.length));
  // An escape cell is written back plainly: the escape, then the number in ASCII digits.
  char digits[16];
  const int count = std::snprintf(digits, sizeof digits, "%d", cell.number);
  char16_t units[16] = {cell.unit};
  for (int k = 0; k < count; ++k) units[1 + k] = static_cast<char16_t>(digits[k]);
  return Utf8String(mrb, units, 1 + count);
}

// The escape a text stands for: 0 when empty; false when it is more than one UTF-16 unit.
bool EscapeUnit(mrb_state* mrb, const char* utf8, char16_t* unit) {
  const char16_t* text = ToUtf16(mrb, utf8);
  if (text[0] != 0 && text[1] != 0) return false;
  *unit = text[0];
  return true;
}

}  // namespace

mrb_value Font_escape(mrb_state* mrb, mrb_value) {
  const char* gaiji = nullptr;
  const char* icon = nullptr;
  mrb_get_args(mrb, "zz", &gaiji, &icon);
  if (!EscapeUnit(mrb, gaiji, &gGaijiEscape)) {
    ScriptError("Font.escape 外字を指定する文字が長過ぎます（一文字にしてください）");
  }
  if (!EscapeUnit(mrb, icon, &gIconEscape)) {
    ScriptError("Font.escape アイコンを指定する文字が長過ぎます（一文字にしてください）");
  }
  return mrb_nil_value();
}

mrb_value Font_split(mrb_state* mrb, mrb_value) {
  const char* utf8 = nullptr;
  mrb_get_args(mrb, "z", &utf8);
  const char16_t* text = ToUtf16(mrb, utf8);
  mrb_value cells = mrb_ary_new(mrb);
  const int arena = mrb_gc_arena_save(mrb);
  for (size_t i = 0; text[i] != 0;) {
    const TextCell cell = CutCell(text, i);
    if (cell.kind == CellKind::BadGaiji || cell.kind == CellKind::BadIcon) {
      RaiseBadEscape(cell.kind);
    }
    mrb_ary_push(mrb, cells, CellString(mrb, text, i, cell));
    mrb_gc_arena_restore(mrb, arena);
    i += cell.length;
  }
  return cells;
}
