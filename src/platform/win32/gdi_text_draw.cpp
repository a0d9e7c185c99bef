/*
 * Sets text colour and background mode and draws text into memory contexts. DrawTextW splits the
 * text at line breaks and measures a line only when centring. It blends each glyph's coverage into
 * the bitmap, clipped to both the rectangle and the bitmap. Each baseline is the rectangle's top
 * plus one cell height per earlier line plus the ascent.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/win32/font_handle.h"

namespace {

struct Clip {
  int64_t left, top, right, bottom;  // right and bottom exclusive
};

struct Ink {
  uint8_t b, g, r;
};

// Any negative count, not only -1, scans up to the first NUL.
size_t TextLength(LPCWSTR text, int count) {
  if (count >= 0) return static_cast<size_t>(count);
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

bool IsLineBreak(WCHAR unit) { return unit == u'\r' || unit == u'\n'; }

// The code point at `i` (a lone surrogate stands for itself), moving `i` past it.
char32_t NextCodePoint(LPCWSTR text, size_t end, size_t& i) {
  char32_t unit = text[i++];
  // Joins a high surrogate with a following low one: D83D DE00 gives 0x10000 + (0x3D << 10) +
  // 0x200 = 0x1F600.
  if (unit >= 0xD800 && unit < 0xDC00 && i < end && text[i] >= 0xDC00 && text[i] < 0xE000) {
    return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
  }
  return unit;
}

void Blend(const HBITMAP__& bitmap, const Clip& clip, const GlyphImage& glyph, int64_t x, int64_t y,
           Ink ink) {
  const int64_t left = std::max(x, clip.left);
  const int64_t top = std::max(y, clip.top);
  const int64_t right = std::min(x + glyph.width, clip.right);
  const int64_t bottom = std::min(y + glyph.rows, clip.bottom);
  for (int64_t row = top; row < bottom; ++row) {
    const uint8_t* coverage = glyph.coverage.data() + (row - y) * glyph.width + (left - x);
    uint8_t* pixel = bitmap.bits + (row * bitmap.width + left) * 4;
    for (int64_t column = left; column < right; ++column, pixel += 4) {
      const int k = *coverage++;
      if (k == 0) continue;
      // Integer steps toward the ink by k/255: pixel 0, ink 255 and k 128 give 255 * 128 / 255 =
      // 128.
      pixel[0] = static_cast<uint8_t>(pixel[0] + (ink.b - pixel[0]) * k / 255);
      pixel[1] = static_cast<uint8_t>(pixel[1] + (ink.g - pixel[1]) * k / 255);
      pixel[2] = static_cast<uint8_t>(pixel[2] + (ink.r - pixel[2]) * k / 255);
    }
  }
}

int64_t LineWidth(FontFace& face, LPCWSTR text, size_t begin, size_t end) {
  int64_t width = 0;
  for (size_t i = begin; i < end;) {
    face.WithGlyph(NextCodePoint(text, end, i),
                   [&](const GlyphImage& glyph) { width += glyph.advance; });
  }
  return width;
}

void DrawLine(const HBITMAP__& bitmap, const Clip& clip, FontFace& face, LPCWSTR text, size_t begin,
              size_t end, int64_t x, int64_t baseline, Ink ink) {
  for (size_t i = begin; i < end;) {
    face.WithGlyph(NextCodePoint(text, end, i), [&](const GlyphImage& glyph) {
      Blend(bitmap, clip, glyph, x + glyph.left, baseline - glyph.top, ink);
      x += glyph.advance;
    });
  }
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->textColor;
  dc->textColor = color;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  if (!dc || !text || !rect || (format & ~(DT_CENTER | DT_VCENTER)) != 0) return 0;
  if (dc->bkMode != TRANSPARENT) return 0;
  const size_t length = TextLength(text, count);
  HFONT font = SelectedFont(dc);
  if (length == 0 || !font) return 0;

  FontFace& face = *font->face;
  const HBITMAP__& bitmap = *dc->bitmap;
  // Rect (-10, 5, 300, 50) on a 200 x 40 bitmap clips to left 0, top 5, right 200, bottom 40.
  Clip clip{std::max<int64_t>(rect->left, 0), std::max<int64_t>(rect->top, 0),
            std::min<int64_t>(rect->right, bitmap.width),
            std::min<int64_t>(rect->bottom, bitmap.height)};
  if (!bitmap.bits) clip.right = clip.left;
  const COLORREF color = dc->textColor;
  // COLORREF is 0x00BBGGRR, so blue comes from bits 16 to 23 and red from the low byte.
  const Ink ink{static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                static_cast<uint8_t>(color)};

  int lines = 0;
  for (size_t begin = 0;; ++lines) {
    size_t end = begin;
    while (end < length && !IsLineBreak(text[end])) ++end;
    int64_t x = rect->left;
    if (format & DT_CENTER) {
      x += (static_cast<int64_t>(rect->right) - rect->left - LineWidth(face, text, begin, end)) / 2;
    }
    const int64_t baseline =
        static_cast<int64_t>(rect->top) + int64_t{lines} * face.CellHeight() + face.Ascent();
    DrawLine(bitmap, clip, face, text, begin, end, x, baseline, ink);
    if (end == length) break;
    // CR LF is one break. A break at the very end starts an empty last line, so "a\n" returns two
    // cell heights.
    begin = end + (text[end] == u'\r' && end + 1 < length && text[end + 1] == u'\n' ? 2 : 1);
  }
  return (lines + 1) * face.CellHeight();
}
