// The drawing passes raise script errors, which longjmp: a pass first ends (unlock, selection
// restored) and reports how it ended, and only then is the error raised, with nothing alive
// that has a destructor.
#include "text/font_object.h"

#include <algorithm>
#include <cstring>

#include "host/fatal.h"
#include "platform/win32/gdi_text.h"
#include "script/script_error.h"
#include "text/font_composite.h"

// Settings of one pass. DrawRing passes drawIcons false, so outlined and fancy text show icons
// only from their fill pass.
struct FontObject::Ink {
  bool gradation;
  uint32_t color;  // the colour, or the gradation's start
  uint32_t end;    // the gradation's end
  bool drawIcons;
};

enum class FontObject::PassEnd : uint8_t { Done, OutsideTexture, BadEscape };

// cells counts the cells finished before the pass stopped; badEscape means something only when end
// is BadEscape.
struct FontObject::PassResult {
  PassEnd end;
  CellKind badEscape;
  int32_t cells;
};

namespace {

// The outline's eight passes, around the text drawn one pixel in.
constexpr struct {
  // The 3 x 3 square of offsets without its centre (1, 1), which is where DrawOutline and
  // DrawFancy put the fill. {0, 0} comes first, so DrawRing returns the count of a pass at the
  // caller's x, y.
  int dx, dy;
} kRing[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

// White text makes the canvas channels read directly as coverage.
constexpr COLORREF kWhite = 0x00FFFFFF;

size_t TextLength(const char16_t* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

FontObject::FontObject()
    : cellWidth(0),
      height(0),
      weight(0),
      color1(0x00FFFFFF),
      color2(0),
      color3(0),
      shadowDx(0),
      shadowDy(0),
      style(kNormal),
      face{},
      font(nullptr) {}

FontObject::~FontObject() {
  if (font) DeleteObject(font);
  iconBitmap.Release();
  gaijiBitmap.Release();
  textBitmap.Release();
}

void FontObject::Create(int32_t cellWidthIn, int32_t heightIn, int32_t weightIn,
                        const char* faceIn) {
  cellWidth = cellWidthIn;
  height = heightIn;
  weight = weightIn;
  // strncpy writes no terminator when the face fills the buffer, so the last byte is set to 0.
  std::strncpy(face, faceIn, sizeof face - 1);
  face[sizeof face - 1] = 0;
  font = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, 8,
                     CLEARTYPE_QUALITY, FIXED_PITCH, face);
  textBitmap.Create(cellWidth, height);
}

// Icon cells are composited straight from the icon grid. Glyph and gaiji cells are first put into
// the cleared canvas, then composited by coverage.
void FontObject::DrawCell(const TextCell& cell, uint8_t* texels, int32_t pitch, const Ink& ink) {
  const CellTarget target{texels, pitch, cellWidth, height};
  if (cell.kind == CellKind::Icon) {
    if (ink.drawIcons) CompositeIcon(target, iconBitmap, cell.number);
    return;
  }
  if (!textBitmap.dc) return;
  // Clearing removes the previous cell, so coverage comes only from this one.
  std::memset(textBitmap.pixels, 0, static_cast<size_t>(cellWidth) * height * 4);
  if (cell.kind == CellKind::Glyph) {
    RECT rect{0, 0, cellWidth, height};
    DrawTextW(textBitmap.dc, &cell.unit, 1, &rect, DT_CENTER | DT_VCENTER);
  } else {
    int32_t sourceX = 0, sourceY = 0;
    // With no gaiji image or no whole column, the canvas stays black: the cell draws nothing but
    // still takes its width.
    if (gaijiBitmap.dc &&
        GridCellOrigin(gaijiBitmap, cellWidth, height, cell.number, &sourceX, &sourceY)) {
      BitBlt(textBitmap.dc, 0, 0, cellWidth, height, gaijiBitmap.dc, sourceX, sourceY, SRCCOPY);
    }
  }
  if (ink.gradation) {
    CompositeGradation(target, textBitmap.pixels, ink.color, ink.end);
  } else {
    CompositeGlyph(target, textBitmap.pixels, ink.color);
  }
}

FontObject::PassResult FontObject::RunPass(TextureObject& texture, const char16_t* text, int64_t x,
                                           int64_t y, const Ink& ink) {
  // The strip is sized from the UTF-16 unit count. Each cell takes at least one unit, so this
  // count is never below the number of cells, and the strip covers every cell that can be drawn.
  const int64_t length = static_cast<int64_t>(TextLength(text));
  HGDIOBJ kept = nullptr;
  if (textBitmap.dc) {
    kept = SelectObject(textBitmap.dc, font);
    SetBkMode(textBitmap.dc, TRANSPARENT);
    SetTextColor(textBitmap.dc, kWhite);
  }
  // The strip the text covers, within the texture. Cells that pass the bounds test below lie
  // inside it; when it holds no texel, no cell can be drawn and nothing is locked.
  const int64_t right = std::min<int64_t>(x + int64_t{cellWidth} * length, texture.width);
  const int64_t bottom = std::min<int64_t>(y + height, texture.height);
  // Empty text gives right = x, so nothing is locked and the loop ends at once with 0 cells.
  const bool locked = texture.texture && x >= 0 && y >= 0 && right > x && bottom > y;
  if (locked) {
    const RECT strip{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(right),
                     static_cast<LONG>(bottom)};
    if (FAILED(texture.texture->LockRect(0, &texture.lock, &strip, 0))) {
      FatalError("テクスチャのロックに失敗しました。");
    }
  }

  PassResult result{PassEnd::Done, CellKind::Glyph, 0};
  // cells grows in the loop's step, which a break skips, so it counts only finished cells.
  for (size_t i = 0; text[i] != 0; ++result.cells) {
    const int64_t left = x + int64_t{cellWidth} * result.cells;
    // Example: a texture 100 wide, cells 16 wide and x = 10 put cells at 10, 26, 42, 58 and 74.
    // The sixth, at 90, would end at 106, so the pass stops after 5 cells.
    if (left + cellWidth > texture.width || x < 0 || y < 0 || y + height > texture.height) {
      result.end = PassEnd::OutsideTexture;
      break;
    }
    const TextCell cell = CutCell(text, i);
    if (cell.kind == CellKind::BadGaiji || cell.kind == CellKind::BadIcon) {
      result.end = PassEnd::BadEscape;
      result.badEscape = cell.kind;
      break;
    }
    if (locked) {
      // The lock begins at x, so each cell's byte offset is measured from x, not from the
      // texture's edge.
      DrawCell(cell, static_cast<uint8_t*>(texture.lock.pBits) + (left - x) * 4, texture.lock.Pitch,
               ink);
    }
    i += cell.length;
  }

  if (locked) texture.texture->UnlockRect(0);
  if (textBitmap.dc) SelectObject(textBitmap.dc, kept);
  return result;
}

int32_t FontObject::Draw(TextureObject& texture, const char16_t* text, int64_t x, int64_t y,
                         const Ink& ink) {
  const PassResult result = RunPass(texture, text, x, y, ink);
  if (result.end == PassEnd::OutsideTexture) {
    ScriptError("テクスチャの外にフォントを書こうとしました。");
  }
  if (result.end == PassEnd::BadEscape) RaiseBadEscape(result.badEscape);
  return result.cells;
}

int32_t FontObject::DrawPlain(TextureObject& texture, const char16_t* text, int64_t x, int64_t y,
                              uint32_t color, bool drawIcons) {
  return Draw(texture, text, x, y, Ink{false, color, 0, drawIcons});
}

int32_t FontObject::DrawGradation(TextureObject& texture, const char16_t* text, int64_t x,
                                  int64_t y, uint32_t start, uint32_t end) {
  // Draw's cell count is dropped here; the call still raises on a bad position or escape.
  Draw(texture, text, x, y, Ink{true, start, end, true});
  return static_cast<int32_t>(TextLength(text));
}

int32_t FontObject::DrawRing(TextureObject& texture, const char16_t* text, int64_t x, int64_t y,
                             uint32_t color) {
  int32_t first = 0;
  for (const auto& offset : kRing) {
    int32_t cells = DrawPlain(texture, text, x + offset.dx, y + offset.dy, color, false);
    if (offset.dx == 0 && offset.dy == 0) first = cells;
  }
  return first;
}

int32_t FontObject::DrawOutline(TextureObject& texture, const char16_t* text, int64_t x,
                                int64_t y) {
  const int32_t first = DrawRing(texture, text, x, y, color2);
  // The fill sits one pixel right and down, in the ring's centre, and is the only pass here that
  // draws icons.
  DrawPlain(texture, text, x + 1, y + 1, color1, true);
  return first;
}

int32_t FontObject::DrawFancy(TextureObject& texture, const char16_t* text, int64_t x, int64_t y) {
  const int32_t first = DrawRing(texture, text, x, y, color3);
  // Fancy draws its ring in color3 and its fill as a gradation from color1 to color2.
  DrawGradation(texture, text, x + 1, y + 1, color1, color2);
  return first;
}
