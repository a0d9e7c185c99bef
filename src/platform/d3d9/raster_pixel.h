// The per-pixel arithmetic of the rasterizer, written once in scalar form. The SIMD span loops
// compute exactly the same integers; the tests compare them against these.
#pragma once

#include <cstdint>

#include "platform/d3d9/raster.h"

namespace raster::detail {

// x * f / 255 rounded to nearest, exact for every pair of 8-bit values.
inline uint32_t MulDiv255(uint32_t x, uint32_t f) {
  uint32_t p = x * f + 128;
  return (p + (p >> 8)) >> 8;
}

// Texture coordinates are 16.16 fixed point in texels, already shifted by half a texel and
// rounded to the 8-bit filter weight: the integer part is the left or top texel of the bilinear
// footprint and bits 8..15 are the weight of the right or bottom one.
inline int32_t ClampIndex(int32_t i, int32_t size) {
  return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

inline uint32_t Texel(const Surface& tex, int32_t x, int32_t y) {
  const uint8_t* p = tex.bits + static_cast<intptr_t>(y) * tex.pitch + static_cast<intptr_t>(x) * 4;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Two-stage lerp with 8-bit weights; a zero weight returns the texel unchanged.
inline uint32_t Lerp8(uint32_t a, uint32_t b, uint32_t w, uint32_t round) {
  return (a * (256 - w) + b * w + round) >> 8;
}

inline uint32_t SampleBilinear(const Surface& tex, int32_t s, int32_t t) {
  int32_t ix = s >> 16, iy = t >> 16;
  uint32_t fx = (static_cast<uint32_t>(s) >> 8) & 0xFF, fy = (static_cast<uint32_t>(t) >> 8) & 0xFF;
  int32_t x0 = ClampIndex(ix, tex.width), x1 = ClampIndex(ix + 1, tex.width);
  int32_t y0 = ClampIndex(iy, tex.height), y1 = ClampIndex(iy + 1, tex.height);
  uint32_t t00 = Texel(tex, x0, y0), t10 = Texel(tex, x1, y0);
  uint32_t t01 = Texel(tex, x0, y1), t11 = Texel(tex, x1, y1);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t top = Lerp8((t00 >> shift) & 0xFF, (t10 >> shift) & 0xFF, fx, 0);
    uint32_t bottom = Lerp8((t01 >> shift) & 0xFF, (t11 >> shift) & 0xFF, fx, 0);
    out |= Lerp8(top, bottom, fy, 128) << shift;
  }
  return out;
}

// Nearest texel: the coordinate's fixed-point form carries the half-texel shift of the
// bilinear footprint, which point sampling takes back.
inline uint32_t SamplePoint(const Surface& tex, int32_t s, int32_t t) {
  int32_t ix = static_cast<int32_t>(static_cast<uint32_t>(s) + 0x8000) >> 16;
  int32_t iy = static_cast<int32_t>(static_cast<uint32_t>(t) + 0x8000) >> 16;
  return Texel(tex, ClampIndex(ix, tex.width), ClampIndex(iy, tex.height));
}

inline uint32_t Modulate(uint32_t texel, uint32_t diffuse) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= MulDiv255((texel >> shift) & 0xFF, (diffuse >> shift) & 0xFF) << shift;
  }
  return out;
}

// The blend factor for one colour channel; `channel` is 0, 8 or 16 (B, G, R). The target has
// no alpha of its own (X8R8G8B8), so its alpha reads as 255.
inline uint32_t Factor(BlendFactor f, uint32_t src, uint32_t dst, int channel) {
  uint32_t sc = (src >> channel) & 0xFF, sa = src >> 24, dc = (dst >> channel) & 0xFF;
  switch (f) {
    case BlendFactor::Zero:
      return 0;
    case BlendFactor::One:
      return 255;
    case BlendFactor::SrcColor:
      return sc;
    case BlendFactor::InvSrcColor:
      return 255 - sc;
    case BlendFactor::SrcAlpha:
      return sa;
    case BlendFactor::InvSrcAlpha:
      return 255 - sa;
    case BlendFactor::DestAlpha:
      return 255;
    case BlendFactor::InvDestAlpha:
      return 0;
    case BlendFactor::DestColor:
      return dc;
    case BlendFactor::InvDestColor:
      return 255 - dc;
  }
  return 0;
}

// src * srcFactor + dst * dstFactor per channel, saturated; the written alpha is always 0xFF.
inline uint32_t Blend(uint32_t src, uint32_t dst, BlendFactor srcFactor, BlendFactor dstFactor) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t v = MulDiv255((src >> shift) & 0xFF, Factor(srcFactor, src, dst, shift)) +
                 MulDiv255((dst >> shift) & 0xFF, Factor(dstFactor, src, dst, shift));
    out |= (v > 255 ? 255 : v) << shift;
  }
  return out;
}

}  // namespace raster::detail
