/*
 * Shades a span one pixel at a time. For each pixel it recomputes the 16.16 diffuse channels and
 * texture coordinates directly from the span start, so no error builds up along the span. When a
 * texture is bound it samples the texture and modulates it by the diffuse colour. It then blends
 * with the destination, or writes the colour with alpha forced to 0xFF.
 */
#include "platform/d3d9/raster_pixel.h"
#include "platform/d3d9/raster_span.h"

namespace raster::detail {
namespace {

// Channel value at pixel i, clamped to 0..255. The sum is formed in unsigned arithmetic, so a long
// span wraps instead of overflowing a signed int.
uint32_t Channel(int32_t start, int32_t step, int32_t i) {
  int32_t v = static_cast<int32_t>(static_cast<uint32_t>(start) +
                                   static_cast<uint32_t>(step) * static_cast<uint32_t>(i)) >>
              16;
  return v < 0 ? 0 : (v > 255 ? 255 : static_cast<uint32_t>(v));
}

int32_t Step(int32_t start, int32_t step, int32_t i) {
  return static_cast<int32_t>(static_cast<uint32_t>(start) +
                              static_cast<uint32_t>(step) * static_cast<uint32_t>(i));
}

}  // namespace

void ShadeSpanScalar(const Shading& shading, const Span& span) {
  uint32_t* dst = reinterpret_cast<uint32_t*>(span.dst);
  for (int32_t i = 0; i < span.count; ++i) {
    uint32_t diffuse = span.diffuse;
    if (!span.constantColor) {
      // Pixels at or after split use the second colour set. A split of zero or less keeps the
      // first set for the whole span.
      const bool second = span.split > 0 && i >= span.split;
      const int32_t* color = second ? span.color2 : span.color;
      const int32_t* dcolor = second ? span.dcolor2 : span.dcolor;
      diffuse = 0;
      for (int c = 0; c < 4; ++c) diffuse |= Channel(color[c], dcolor[c], i) << (8 * c);
    }
    uint32_t src = diffuse;
    if (shading.texture.bits) {
      int32_t s = Step(span.s, span.ds, i), t = Step(span.t, span.dt, i);
      uint32_t texel = shading.filter == Filter::Linear ? SampleBilinear(shading.texture, s, t)
                                                        : SamplePoint(shading.texture, s, t);
      src = Modulate(texel, diffuse);
    }
    dst[i] = shading.alphaBlend ? Blend(src, dst[i], shading.srcBlend, shading.destBlend)
                                : (src | 0xFF000000u);
  }
}

}  // namespace raster::detail
