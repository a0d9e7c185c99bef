/*
 * Copies a pixel block between two memory contexts' bitmaps row by row, after clipping it to both
 * bitmaps.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/win32/gdi_objects.h"

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  if (!dc || !source || rop != SRCCOPY) return FALSE;
  const HBITMAP__& to = *dc->bitmap;
  const HBITMAP__& from = *source->bitmap;
  if (!to.bits || !from.bits) return FALSE;
  // The block, in destination coordinates, limited to where both bitmaps have pixels.
  const int64_t shiftX = int64_t{sourceX} - x;
  const int64_t shiftY = int64_t{sourceY} - y;
  const int64_t left = std::max({int64_t{x}, int64_t{0}, -shiftX});
  const int64_t top = std::max({int64_t{y}, int64_t{0}, -shiftY});
  // With x -5, sourceX 10 and width 20 on two 100-wide bitmaps, shiftX is 15, left is max(-5, 0,
  // -15) = 0 and right is min(15, 100, 85) = 15.
  const int64_t right = std::min({int64_t{x} + width, int64_t{to.width}, from.width - shiftX});
  const int64_t bottom = std::min({int64_t{y} + height, int64_t{to.height}, from.height - shiftY});
  if (left >= right) return TRUE;
  for (int64_t row = top; row < bottom; ++row) {
    std::memmove(to.bits + (row * to.width + left) * 4,
                 from.bits + ((row + shiftY) * from.width + left + shiftX) * 4,
                 static_cast<size_t>(right - left) * 4);
  }
  return TRUE;
}
