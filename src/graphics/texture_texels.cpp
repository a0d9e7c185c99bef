/*
 * Each operation walks the area row by row through Row, so the level's pitch may be wider than
 * width x 4, and rewrites the texels in place.
 */
#include "graphics/texture_texels.h"

#include <cstring>

void FillTexels(const TexelArea& area, uint32_t color) {
  for (int32_t y = 0; y < area.height; ++y) {
    uint32_t* row = area.Row(y);
    for (int32_t x = 0; x < area.width; ++x) row[x] = color;
  }
}

void MonotoneTexels(const TexelArea& area, uint32_t color) {
  const uint32_t blue = color & 0xFF, green = (color >> 8) & 0xFF, red = (color >> 16) & 0xFF;
  for (int32_t y = 0; y < area.height; ++y) {
    uint32_t* row = area.Row(y);
    for (int32_t x = 0; x < area.width; ++x) {
      uint32_t texel = row[x];
      if ((texel & 0xFF000000) == 0) continue;
      // Integer mean, truncated: B 10, G 20, R 31 give 61 / 3 = 20, and a red of 255 then keeps 20
      // * 255 / 255 = 20; no product exceeds 255 x 255.
      uint32_t grey = ((texel & 0xFF) + ((texel >> 8) & 0xFF) + ((texel >> 16) & 0xFF)) / 3;
      row[x] = (texel & 0xFF000000) | (grey * red / 255) << 16 | (grey * green / 255) << 8 |
               grey * blue / 255;
    }
  }
}

void MaskTexels(const TexelArea& area) {
  for (int32_t y = 0; y < area.height; ++y) {
    uint32_t* row = area.Row(y);
    for (int32_t x = 0; x < area.width; ++x) {
      uint32_t alpha = row[x] & 0xFF000000;
      row[x] = alpha != 0 ? alpha | 0x00FFFFFF : 0;
    }
  }
}

void CopyTexels(const TexelArea& area, const TexelArea& source) {
  for (int32_t y = 0; y < area.height; ++y) {
    // One copy per row, because each area steps by its own pitch.
    std::memcpy(area.Row(y), source.Row(y), static_cast<size_t>(area.width) * 4);
  }
}
