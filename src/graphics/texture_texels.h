// The texel operations of a Texture, on the requested area of a locked level: rows `pitch`
// bytes apart, `width` texels of B, G, R, A each. Texels outside the area are never touched.
#pragma once

#include <cstdint>

struct TexelArea {
  uint8_t* bits;
  int32_t pitch;
  int32_t width;
  int32_t height;

  uint32_t* Row(int32_t y) const {
    return reinterpret_cast<uint32_t*>(bits + static_cast<intptr_t>(y) * pitch);
  }
};

// Every texel becomes the colour (0xAARRGGBB), alpha included.
void FillTexels(const TexelArea& area, uint32_t color);
// Texels with alpha: grey g = (B + G + R) / 3, then each channel g x the colour's channel / 255;
// the colour's alpha is not used, the texel's is kept. Texels with alpha 0 stay as they are.
void MonotoneTexels(const TexelArea& area, uint32_t color);
// White where alpha is not 0, black where it is; alpha is kept.
void MaskTexels(const TexelArea& area);
// Copies the area's rows from `source` (which has the same width and height).
void CopyTexels(const TexelArea& area, const TexelArea& source);
