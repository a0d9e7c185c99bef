/*
 * Lays one cell's pixels into locked texture memory. A glyph canvas becomes per-texel coverage,
 * blended in one colour or in a gradation, while icon cells are copied from a grid image by their
 * own alpha. GridCellOrigin, which gaiji drawing also uses, turns a cell number into a place in
 * such a grid.
 */
#include "text/font_composite.h"

#include <algorithm>

namespace {

constexpr int kOpaqueAlpha = 240;

struct Channels {
  int b, g, r;
};

// Colours are read as 0x00RRGGBB: the low byte is blue, which matches the B, G, R byte order of
// the texels.
Channels Split(uint32_t color) {
  return {static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
          static_cast<int>(color >> 16 & 0xFF)};
}

// Text is drawn white on a black canvas, so each channel reads as coverage; the largest is taken
// because the three may differ.
int Coverage(const uint8_t* pixel) { return std::max({pixel[0], pixel[1], pixel[2]}); }

void LayGlyphTexel(uint8_t* texel, Channels ink, int k) {
  if (texel[3] < kOpaqueAlpha) {
    texel[0] = static_cast<uint8_t>(ink.b);
    texel[1] = static_cast<uint8_t>(ink.g);
    texel[2] = static_cast<uint8_t>(ink.r);
    texel[3] = static_cast<uint8_t>(k);
    return;
  }
  // Blends by k/255 in integers: texel blue 0, ink blue 255 and k 128 give 0 + 255*128/255 = 128.
  texel[0] = static_cast<uint8_t>(texel[0] + (ink.b - texel[0]) * k / 255);
  texel[1] = static_cast<uint8_t>(texel[1] + (ink.g - texel[1]) * k / 255);
  texel[2] = static_cast<uint8_t>(texel[2] + (ink.r - texel[2]) * k / 255);
}

uint8_t* Texel(const CellTarget& cell, int32_t i, int32_t j) {
  // The row offset is widened before multiplying, so a large j times pitch cannot overflow int.
  return cell.texels + static_cast<intptr_t>(j) * cell.pitch + static_cast<intptr_t>(i) * 4;
}

const uint8_t* CanvasPixel(const CellTarget& cell, const uint8_t* canvas, int32_t i, int32_t j) {
  // The canvas rows are packed at width*4 bytes, unlike the texture's pitch.
  return canvas + (static_cast<size_t>(j) * cell.width + i) * 4;
}

// Truncates toward zero: from 0 to 255 at t = 0.5 gives 127.
int Step(int from, int to, double t) {
  return static_cast<int>(static_cast<double>(to - from) * t + static_cast<double>(from));
}

}  // namespace

void CompositeGlyph(const CellTarget& cell, const uint8_t* canvas, uint32_t color) {
  const Channels ink = Split(color);
  for (int32_t j = 0; j < cell.height; ++j) {
    for (int32_t i = 0; i < cell.width; ++i) {
      const int k = Coverage(CanvasPixel(cell, canvas, i, j));
      if (k != 0) LayGlyphTexel(Texel(cell, i, j), ink, k);
    }
  }
}

void CompositeGradation(const CellTarget& cell, const uint8_t* canvas, uint32_t start,
                        uint32_t end) {
  const Channels from = Split(start), to = Split(end);
  // With a 16 x 16 cell, s is 1/32 and row 3 starts at t = 3/32; uncovered pixels leave t where it
  // is.
  const double s = 1.0 / (static_cast<double>(cell.width) + cell.height);
  double rowStart = 0.0;
  for (int32_t j = 0; j < cell.height; ++j) {
    double t = rowStart;
    for (int32_t i = 0; i < cell.width; ++i) {
      const int k = Coverage(CanvasPixel(cell, canvas, i, j));
      if (k == 0) continue;
      const Channels ink{Step(from.b, to.b, t), Step(from.g, to.g, t), Step(from.r, to.r, t)};
      LayGlyphTexel(Texel(cell, i, j), ink, k);
      t = t + s;
    }
    rowStart = rowStart + s;
  }
}

bool GridCellOrigin(const Bitmap& image, int32_t width, int32_t height, int32_t number, int32_t* x,
                    int32_t* y) {
  if (width <= 0 || image.width < width) return false;
  // columns is at least 1 here, so % and / are defined. number % columns times width stays below
  // image.width, so only top can leave 32 bits. Example: an image 100 wide with cells 16 wide has
  // 6 columns, and number 7 starts at x 16, y height.
  const int32_t columns = image.width / width;
  const int64_t left = int64_t{number % columns} * width;
  const int64_t top = int64_t{number / columns} * height;
  if (top < INT32_MIN || top > INT32_MAX) return false;
  *x = static_cast<int32_t>(left);
  *y = static_cast<int32_t>(top);
  return true;
}

void CompositeIcon(const CellTarget& cell, const Bitmap& icons, int32_t number) {
  int32_t originX = 0, originY = 0;
  if (!icons.dc || !GridCellOrigin(icons, cell.width, cell.height, number, &originX, &originY)) {
    return;
  }
  // Only the part of the cell that lies in the image.
  const int64_t firstI = std::max<int64_t>(0, -int64_t{originX});
  const int64_t firstJ = std::max<int64_t>(0, -int64_t{originY});
  const int64_t endI = std::min<int64_t>(cell.width, int64_t{icons.width} - originX);
  const int64_t endJ = std::min<int64_t>(cell.height, int64_t{icons.height} - originY);
  // A negative origin (from a negative number) starts the loops past the part left of or above the
  // image. An origin at or past the image's far edge leaves an empty range.
  for (int64_t j = firstJ; j < endJ; ++j) {
    for (int64_t i = firstI; i < endI; ++i) {
      const uint8_t* pixel = icons.pixels + ((originY + j) * icons.width + originX + i) * 4;
      const int a = pixel[3];
      if (a == 0) continue;
      uint8_t* texel = Texel(cell, static_cast<int32_t>(i), static_cast<int32_t>(j));
      for (int c = 0; c < 3; ++c) {
        texel[c] = static_cast<uint8_t>(texel[c] + (pixel[c] - texel[c]) * a / 255);
      }
      texel[3] = static_cast<uint8_t>(std::max<int>(texel[3], a));
    }
  }
}
