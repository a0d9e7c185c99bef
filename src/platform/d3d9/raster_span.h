// Span loops: what a draw does to the pixels of one row of one triangle. One scalar reference
// and SIMD versions that produce the same bytes.
#pragma once

#include <cstdint>

#include "platform/d3d9/raster.h"

namespace raster::detail {

// What every pixel of a draw goes through: texture x diffuse, then the blend.
struct Shading {
  Surface texture;  // bits null: diffuse alone
  Filter filter;
  bool alphaBlend;
  BlendFactor srcBlend;
  BlendFactor destBlend;
};

// One row of covered pixels; fixed-point values at the first pixel and their step per pixel.
struct Span {
  uint8_t* dst;
  int32_t count;
  // Pixels from dst to the end of its row (0: unknown). The row belongs to the worker drawing
  // the span, so a group reaching past the span but not past the row may be read and written
  // back whole, which costs less than a masked store.
  int32_t room;
  int32_t s, t, ds, dt;
  int32_t color[4], dcolor[4];  // B, G, R, A
  bool constantColor;
  uint32_t diffuse;  // the colour when constant
  // 0: one colour. Otherwise pixels [split, count) take their colour from color2 and dcolor2
  // (the second triangle of a quad with a colour per corner, sharing the texture planes), which
  // give pixel i the value color2 + dcolor2 * i like the first colour.
  int32_t split;
  int32_t color2[4], dcolor2[4];
};

using SpanFunction = void (*)(const Shading&, const Span&);

// The reference loop, one pixel at a time.
void ShadeSpanScalar(const Shading& shading, const Span& span);
void ShadeSpanSse2(const Shading& shading, const Span& span);
// Only on processors with AVX2.
void ShadeSpanAvx2(const Shading& shading, const Span& span);

bool HasAvx2();
// The fastest loop this processor runs.
SpanFunction BestSpanFunction();

}  // namespace raster::detail
