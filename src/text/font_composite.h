// Laying one cell onto the texels of a texture. `texels` is the cell's top-left texel, rows
// `pitch` bytes apart, 4 bytes B, G, R, A each; the cell is `width` x `height` texels.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"

struct CellTarget {
  uint8_t* texels;
  int32_t pitch;
  int32_t width;
  int32_t height;
};

// The canvas (a `width` x `height` image, bytes B, G, R, A) gives each texel a coverage, the
// largest of its R, G and B. A covered texel whose alpha is below 240 takes the colour's R, G
// and B and the coverage as its alpha; one of 240 or more is blended toward the colour by the
// coverage and keeps its alpha.
void CompositeGlyph(const CellTarget& cell, const uint8_t* canvas, uint32_t color);
// The same, with each covered pixel's colour moving from `start` toward `end`: t grows by
// 1 / (width + height) from one row to the next and from one covered pixel to the next.
void CompositeGradation(const CellTarget& cell, const uint8_t* canvas, uint32_t start,
                        uint32_t end);
// Cell `number` of the icon image's grid (whole cells of `width` x `height` per row), blended
// over the texels by its own alpha; the texel keeps the larger alpha. Pixels outside the image
// (or with no image, or no whole column) count as transparent.
void CompositeIcon(const CellTarget& cell, const Bitmap& icons, int32_t number);

// Where grid cell `number` of an image starts: false when the image has no whole column of
// cells or the place is beyond 32 bits (then no pixel of it lies in the image).
bool GridCellOrigin(const Bitmap& image, int32_t width, int32_t height, int32_t number, int32_t* x,
                    int32_t* y);
