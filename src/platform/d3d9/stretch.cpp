/*
 * Scales a rectangle of 32-bit pixels from one surface into another. Source columns are worked out
 * once per destination column and reused on every row; the source row is worked out per
 * destination row. Nearest picks one pixel, and linear blends four neighbours byte by byte with
 * 8-bit weights.
 */
#include "platform/d3d9/stretch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace d3d9 {
namespace {

const uint32_t* Row(const raster::Surface& s, int32_t y) {
  return reinterpret_cast<const uint32_t*>(s.bits + static_cast<ptrdiff_t>(y) * s.pitch);
}

uint32_t* Row(uint8_t* bits, int32_t pitch, int32_t y) {
  return reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(y) * pitch);
}

// Source index (within the source span) of the sample nearest to destination pixel i's centre.
int32_t NearestIndex(int32_t i, int32_t sourceSize, int32_t destSize) {
  // Example, source 4 and destination 2: i = 0 gives 4 / 4 = 1 and i = 1 gives 12 / 4 = 3. Since
  // (2i + 1) is at most 2d - 1, the result stays below sourceSize.
  return static_cast<int32_t>((2 * static_cast<int64_t>(i) + 1) * sourceSize /
                              (2 * static_cast<int64_t>(destSize)));
}

// The two source indices around destination pixel i's centre and the weight of the second,
// 0..256, clamped to the span's ends.
struct Tap {
  int32_t first, second;
  uint32_t weight;
};

Tap LinearTap(int32_t i, int32_t sourceSize, int32_t destSize) {
  // Centre in source pixels minus one half, in 1/65536ths: ((2i + 1) * s - d) / (2d).
  const int64_t numerator =
      (2 * static_cast<int64_t>(i) + 1) * sourceSize - static_cast<int64_t>(destSize);
  // A centre at or before the first sample's centre takes index 0 alone. Upscaling 2 to 8 with i =
  // 0 gives 2 - 8 = -6.
  if (numerator <= 0) return {0, 0, 0};
  // Example, source 2 and destination 4 with i = 2: numerator 10 - 4 = 6, fixed 6 * 65536 / 8 =
  // 49152, first 0, weight 49152 >> 8 = 192 out of 256 toward index 1.
  const int64_t fixed = numerator * 65536 / (2 * static_cast<int64_t>(destSize));
  const int32_t first = static_cast<int32_t>(fixed >> 16);
  // Past the last sample's centre, both taps clamp to the last index, so nothing beyond the span
  // is read.
  if (first >= sourceSize - 1) return {sourceSize - 1, sourceSize - 1, 0};
  return {first, first + 1, static_cast<uint32_t>((fixed & 0xFFFF) >> 8)};
}

uint32_t Blend2D(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Each byte is weighted horizontally (at most 255 * 256), then vertically (at most 255 *
    // 65536). Adding 32768 rounds before the shift brings it back to one byte, and no sum
    // overflows 32 bits.
    const uint32_t top = ((a >> shift) & 0xFF) * (256 - wx) + ((b >> shift) & 0xFF) * wx;
    const uint32_t bottom = ((c >> shift) & 0xFF) * (256 - wx) + ((d >> shift) & 0xFF) * wx;
    const uint32_t value = (top * (256 - wy) + bottom * wy + 32768) >> 16;
    out |= value << shift;
  }
  return out;
}

void StretchNearest(const raster::Surface& source, const RECT& sr, const raster::Surface& dest,
                    const RECT& dr) {
  const int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  const int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  std::vector<int32_t> columns(dw);
  // The columns hold absolute source x; the rows below are indexed from their start.
  for (int32_t x = 0; x < dw; ++x) columns[x] = sr.left + NearestIndex(x, sw, dw);
  for (int32_t y = 0; y < dh; ++y) {
    const uint32_t* in = Row(source, sr.top + NearestIndex(y, sh, dh));
    uint32_t* out = Row(dest.bits, dest.pitch, dr.top + y) + dr.left;
    // With equal widths NearestIndex(x, w, w) is x, so the row is a plain copy.
    if (sw == dw) {
      std::memcpy(out, in + sr.left, static_cast<size_t>(dw) * 4);
      continue;
    }
    for (int32_t x = 0; x < dw; ++x) out[x] = in[columns[x]];
  }
}

void StretchLinear(const raster::Surface& source, const RECT& sr, const raster::Surface& dest,
                   const RECT& dr) {
  const int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  const int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  std::vector<Tap> columns(dw);
  // Taps are relative to the source rectangle; the row pointers below add sr.left.
  for (int32_t x = 0; x < dw; ++x) columns[x] = LinearTap(x, sw, dw);
  for (int32_t y = 0; y < dh; ++y) {
    const Tap row = LinearTap(y, sh, dh);
    const uint32_t* upper = Row(source, sr.top + row.first) + sr.left;
    const uint32_t* lower = Row(source, sr.top + row.second) + sr.left;
    uint32_t* out = Row(dest.bits, dest.pitch, dr.top + y) + dr.left;
    for (int32_t x = 0; x < dw; ++x) {
      const Tap& c = columns[x];
      out[x] = Blend2D(upper[c.first], upper[c.second], lower[c.first], lower[c.second], c.weight,
                       row.weight);
    }
  }
}

}  // namespace

void StretchPixels(const raster::Surface& source, const RECT& sourceRect,
                   const raster::Surface& dest, const RECT& destRect, D3DTEXTUREFILTERTYPE filter) {
  // Any filter other than D3DTEXF_LINEAR, including NONE and POINT, takes the nearest sample.
  if (filter == D3DTEXF_LINEAR) {
    StretchLinear(source, sourceRect, dest, destRect);
  } else {
    StretchNearest(source, sourceRect, dest, destRect);
  }
}

}  // namespace d3d9
