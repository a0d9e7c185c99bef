/*
 * Makes GDI font handles from a Windows face name and tracks which memory context draws with which
 * font. CreateFontA refuses any width, escapement, orientation, italic, underline or strike-out.
 * Otherwise it opens the face through OpenFace, which falls back to the default family. A context
 * whose font is null draws with the one stock font, built on first use. SelectFont keeps each
 * non-stock font's selections count in step with the contexts holding it, and deleting a font
 * checks that count through InUse.
 */
#include <cstring>
#include <new>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/font_handle.h"
#include "platform/win32/font_lookup.h"

namespace {

// LOGFONT's face names hold 31 characters.
constexpr size_t kFaceNameBytes = 31;
constexpr int kDefaultCellHeight = 16;

std::unique_ptr<FontFace> OpenFace(const std::string& faceName, int height, bool bold) {
  FontLocation location;
  if (!FindFontFile(FamilyForFaceName(faceName), &location) &&
      !FindFontFile(kDefaultFamily, &location)) {
    return nullptr;
  }
  // A zero height takes the default cell. A positive height sets the cell height and a negative
  // one sets the em height, so -20 opens with cellHeight 0 and emHeight 20.
  if (height == 0) height = kDefaultCellHeight;
  return FontFace::Open(location.file, location.index, height > 0 ? height : 0,
                        height < 0 ? -height : 0, bold);
}

}  // namespace

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD, DWORD, DWORD, DWORD, DWORD,
                  LPCSTR faceName) {
  if (width != 0 || escapement != 0 || orientation != 0 || italic || underline || strikeOut) {
    return nullptr;
  }
  if (height > kMaxFontHeight || height < -kMaxFontHeight) return nullptr;
  std::string name;
  if (faceName) name.assign(faceName, strnlen(faceName, kFaceNameBytes));
  std::unique_ptr<FontFace> face =
      OpenFace(AnsiToUtf8String(name.c_str()), height, weight >= FW_SEMIBOLD);
  if (!face) return nullptr;
  return new (std::nothrow) HFONT__(false, std::move(face));
}

HFONT StockSystemFont() {
  static HFONT stock = [] {
    std::unique_ptr<FontFace> face = OpenFace("", kDefaultCellHeight, false);
    return face ? new HFONT__(true, std::move(face)) : nullptr;
  }();
  return stock;
}

HFONT SelectedFont(HDC dc) { return dc->font ? dc->font : StockSystemFont(); }

HGDIOBJ SelectFont(HDC dc, HFONT font) {
  HFONT displaced = SelectedFont(dc);
  if (font == displaced) return font;
  if (dc->font) --dc->font->selections;
  // The stock font is never stored in dc->font or counted, so selecting it only clears the
  // context's font.
  dc->font = font->stock ? nullptr : font;
  if (dc->font) ++dc->font->selections;
  return displaced;
}

void DeselectFont(HDC dc) {
  if (dc->font) --dc->font->selections;
  dc->font = nullptr;
}

HGDIOBJ SelectObject(HDC dc, HFONT font) { return SelectObject(dc, static_cast<HGDIOBJ>(font)); }

BOOL DeleteObject(HFONT font) { return DeleteObject(static_cast<HGDIOBJ>(font)); }
