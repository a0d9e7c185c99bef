/*
 * Tests the routines that copy a rendered glyph, a gradation or an icon into one cell of a larger
 * 32-bit image, and the numbering of cells in a grid image. Cell gives each row three spare texels
 * past the cell's width, so any write beyond the cell shows up. Its canvas holds the rendered
 * text, and the routines read the canvas's red byte as coverage; its alpha byte is never read as
 * ink. Colours are passed as 0xRRGGBB, and the top byte does not reach the output.
 */
#include "text/font_composite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Byte order b, g, r, a is the layout of each 32-bit pixel in the target.
struct Texel {
  uint8_t b, g, r, a;
  bool operator==(const Texel&) const = default;
};

// A cell of texels with a pitch wider than the cell, and a canvas of the cell's size.
struct Cell {
  Cell(int32_t w, int32_t h, Texel fill = {})
      : width(w), height(h), texels((w + 3) * h, fill), canvas(w * h, Texel{}) {}
  CellTarget Target() {
    // The second field is the row pitch in bytes, which includes the padding.
    return {reinterpret_cast<uint8_t*>(texels.data()), (width + 3) * 4, width, height};
  }
  const uint8_t* Canvas() const { return reinterpret_cast<const uint8_t*>(canvas.data()); }
  Texel& At(int i, int j) { return texels[j * (width + 3) + i]; }
  Texel& Ink(int i, int j) { return canvas[j * width + i]; }

  int32_t width, height;
  std::vector<Texel> texels;
  std::vector<Texel> canvas;
};

// Below texel alpha 240, the texel becomes the colour with coverage as its alpha: coverage 77
// gives alpha 77. From 240 up, each channel blends toward the colour and alpha is kept: 0 + 255 *
// 128 / 255 = 128. Zero coverage leaves the texel as it was, whatever its alpha.
TEST(CompositeGlyphTest, CoverageSetsAlphaBelow240AndBlendsAbove) {
  const struct {
    Texel texel;
    Texel canvas;
    uint32_t color;
    Texel expected;
  } cases[] = {
      {{0, 0, 0, 0}, {77, 77, 77, 0}, 0xFF102030, {0x30, 0x20, 0x10, 77}},
      {{0, 0, 0, 255}, {128, 128, 128, 0}, 0x00FFFFFF, {128, 128, 128, 255}},
      {{0, 0, 0, 239}, {128, 128, 128, 0}, 0x00FFFFFF, {255, 255, 255, 128}},
      {{0, 0, 0, 240}, {10, 90, 200, 0}, 0x00FFFFFF, {200, 200, 200, 240}},  // coverage 200
      {{200, 100, 50, 250}, {0, 0, 255, 0}, 0x00000000, {0, 0, 0, 250}},
      {{9, 8, 7, 6}, {0, 0, 0, 255}, 0x00FFFFFF, {9, 8, 7, 6}},  // the canvas's alpha is no ink
  };
  for (const auto& c : cases) {
    Cell cell(1, 1, c.texel);
    cell.Ink(0, 0) = c.canvas;
    CompositeGlyph(cell.Target(), cell.Canvas(), c.color);
    EXPECT_EQ(cell.At(0, 0), c.expected);
  }
}

// Coverage 255 over alpha 4 sets the first three texels of each row to opaque white. The three
// padding texels keep their fill.
TEST(CompositeGlyphTest, OnlyTheCellIsTouched) {
  Cell cell(3, 2, Texel{1, 2, 3, 4});
  for (auto& pixel : cell.canvas) pixel = {255, 255, 255, 255};
  CompositeGlyph(cell.Target(), cell.Canvas(), 0x00FFFFFF);
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(cell.At(i, j), (i < 3 ? Texel{255, 255, 255, 255} : Texel{1, 2, 3, 4}));
    }
  }
}

// Each row adds 1/32 to the position along the gradient, and so does each covered pixel before
// this one on the row. The first call checks the start colour at (0, 0), where t is 0. The second
// call runs from black to white.
TEST(CompositeGradationTest, ColourMovesOnByCoveredPixelAndRow) {
  Cell cell(16, 16);
  for (int i = 0; i < 4; ++i) cell.Ink(i, 0) = cell.Ink(i + 5, 4) = {255, 255, 255, 0};
  CompositeGradation(cell.Target(), cell.Canvas(), 0x00102030, 0x00FFFFFF);
  EXPECT_EQ(cell.At(0, 0), (Texel{0x30, 0x20, 0x10, 255})) << "the start colour exactly";
  CompositeGradation(cell.Target(), cell.Canvas(), 0x00000000, 0x00FFFFFF);
  // Row 4 starts at t = 4/32; three covered pixels before this one add 3/32.
  EXPECT_EQ(cell.At(8, 4), (Texel{55, 55, 55, 255}));
  EXPECT_EQ(cell.At(5, 4).r, 31);  // 255 * 4/32, truncated
  EXPECT_EQ(cell.At(4, 4), Texel{}) << "uncovered";
}

// A 64-wide image with 16-pixel cells has 4 columns, so cell 5 is column 1, row 1, at (16, 16).
// Cell -1 gives remainder -1 and quotient 0, so its origin is (-16, 0). With width 1 there are 64
// columns, and INT32_MAX / 64 rows of 2^30 pixels overflow 32 bits.
TEST(GridCellOriginTest, CellsAreNumberedRowByRow) {
  Bitmap image;
  ASSERT_TRUE(image.Create(64, 40));
  int32_t x = -1, y = -1;
  ASSERT_TRUE(GridCellOrigin(image, 16, 16, 5, &x, &y));
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 16);
  ASSERT_TRUE(GridCellOrigin(image, 16, 16, -1, &x, &y));
  EXPECT_EQ(x, -16) << "remainders truncate toward zero, so negative cells lie outside";
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(GridCellOrigin(image, 1, 1 << 30, INT32_MAX, &x, &y) == false)
      << "a row beyond 32 bits";
  EXPECT_FALSE(GridCellOrigin(image, 65, 16, 0, &x, &y)) << "no whole column";
  EXPECT_FALSE(GridCellOrigin(image, 0, 16, 0, &x, &y));
  EXPECT_FALSE(GridCellOrigin(image, -4, 16, 0, &x, &y));
}

// The icon sheet is 2 x 1, so each icon is one pixel. An opaque icon pixel replaces the texel,
// alpha included. The half-alpha pixel gives red 254 * 128 / 255 = 127 and alpha max(128, 200) =
// 200.
TEST(CompositeIconTest, IconAlphaBlendsAndKeepsTheLargerAlpha) {
  Bitmap icons;
  ASSERT_TRUE(icons.Create(2, 1));
  const uint8_t pixels[] = {10, 20, 30, 255, 0, 0, 254, 128};
  std::memcpy(icons.pixels, pixels, sizeof pixels);
  Cell opaque(1, 1, Texel{200, 200, 200, 100});
  CompositeIcon(opaque.Target(), icons, 0);
  EXPECT_EQ(opaque.At(0, 0), (Texel{10, 20, 30, 255}));
  Cell half(1, 1, Texel{0, 0, 0, 200});
  CompositeIcon(half.Target(), icons, 1);
  EXPECT_EQ(half.At(0, 0), (Texel{0, 0, 127, 200}));
}

// The 4 x 3 sheet holds 2 x 2 cells in two columns. Cells 0 and 1 fit whole, cells 2 and 3 keep
// only one row (2 pixels), and cell 4 starts below the image. The inner loop also covers two
// padding texels, so writes outside the cell would be counted.
TEST(CompositeIconTest, PixelsOutsideTheImageAreTransparent) {
  Bitmap icons;
  ASSERT_TRUE(icons.Create(4, 3));  // two cells of 2 x 2, the second row cut short
  std::memset(icons.pixels, 0xFF, 4 * 3 * 4);
  const Texel marker{1, 2, 3, 4};
  const struct {
    int32_t number;
    int covered;
  } cases[] = {{0, 4}, {2, 2}, {3, 2}, {4, 0}, {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 0}};
  for (const auto& c : cases) {
    Cell cell(2, 2, marker);
    CompositeIcon(cell.Target(), icons, c.number);
    int covered = 0;
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 5; ++i) covered += !(cell.At(i, j) == marker);
    }
    EXPECT_EQ(covered, c.covered) << c.number;
  }
  // A Bitmap that was never created gives no pixels, and the cell is left untouched.
  Bitmap none;
  Cell cell(2, 2, marker);
  CompositeIcon(cell.Target(), none, 0);
  EXPECT_EQ(cell.At(0, 0), marker);
}

}  // namespace
