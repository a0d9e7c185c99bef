// A memory context with a 32-bit image to draw text into, and readers of its pixels.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/bitmap.h"
#include "platform/win32/font.h"
#include "platform/win32/gdi_text.h"

struct Rgba {
  uint8_t b, g, r, a;
  bool operator==(const Rgba&) const = default;
};

class TextCanvas {
 public:
  TextCanvas(int32_t width, int32_t height) { bitmap_.Create(width, height); }

  HDC Dc() const { return bitmap_.dc; }
  int32_t Width() const { return bitmap_.width; }
  int32_t Height() const { return bitmap_.height; }

  Rgba At(int x, int y) const {
    Rgba pixel;
    std::memcpy(&pixel, bitmap_.pixels + (static_cast<size_t>(y) * bitmap_.width + x) * 4, 4);
    return pixel;
  }
  void Set(int x, int y, Rgba pixel) {
    std::memcpy(bitmap_.pixels + (static_cast<size_t>(y) * bitmap_.width + x) * 4, &pixel, 4);
  }
  void Fill(Rgba pixel) {
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) Set(x, y, pixel);
    }
  }
  // The sum of the red bytes: how much ink white text left on black.
  int64_t Ink() const {
    int64_t sum = 0;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) sum += At(x, y).r;
    }
    return sum;
  }
  bool SamePixels(const TextCanvas& other) const {
    return Width() == other.Width() && Height() == other.Height() &&
           std::memcmp(bitmap_.pixels, other.bitmap_.pixels,
                       static_cast<size_t>(Width()) * Height() * 4) == 0;
  }

  // Draws in transparent mode with the font and colour, in a rectangle of the whole image
  // unless one is given; returns what DrawTextW returned.
  int Draw(HFONT font, const std::u16string& text, COLORREF color, UINT format = DT_CENTER,
           RECT rect = {0, 0, -1, -1}) {
    if (rect.right < 0) rect = {0, 0, Width(), Height()};
    HGDIOBJ kept = SelectObject(Dc(), font);
    SetBkMode(Dc(), TRANSPARENT);
    SetTextColor(Dc(), color);
    int result = DrawTextW(Dc(), text.c_str(), static_cast<int>(text.size()), &rect, format);
    SelectObject(Dc(), kept);
    return result;
  }

 private:
  Bitmap bitmap_;
};

// A font as the Font class makes it: a cell height, a weight and a face name.
inline HFONT MakeFont(int height, const char* face = "", int weight = 0) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, 8,
                     CLEARTYPE_QUALITY, FIXED_PITCH, face);
}
