// Triangle setup with Direct3D 9's rules: positions snapped to 1/256 pixel, pixel centres on
// integer coordinates, the top-left fill rule for either winding, and attributes linear in
// screen space over each triangle on its own.
#pragma once

#include <cstdint>

#include "platform/d3d9/raster.h"

namespace raster::detail {

// An attribute as a plane in pixel coordinates: value = at0 + dx * (x - x0) + dy * (y - y0).
struct Plane {
  double at0, dx, dy;
};

// One edge as E(x, y) = a * x + b * y + c over whole pixel coordinates; a pixel is inside the
// triangle when E >= 0 for all three edges (the fill rule is folded into c).
struct Edge {
  int64_t a, b, c;
};

struct Triangle {
  Edge edges[3];
  int32_t yBegin, yEnd;  // rows that may hold pixels, clipped to the target
  double x0, y0;         // the reference point of every plane
  // Texture coordinates in texels scaled by 65536, with the half-texel shift and the rounding
  // of the filter weight folded in (see raster_pixel.h).
  Plane s, t;
  // Diffuse channels B, G, R, A scaled by 65536, rounding bias included.
  Plane color[4];
  bool constantColor;
  uint32_t diffuse;  // the colour when constant
};

// Sets up the triangle for a target of `width` x `height` and a texture of `texWidth` x
// `texHeight` texels (zero without a texture). False when nothing can be drawn: off the target,
// no area, a NaN or a coordinate outside the guard band of +-2^20 pixels.
bool SetupTriangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, int32_t width,
                   int32_t height, int32_t texWidth, int32_t texHeight, Triangle* out);

// The covered pixels [*xBegin, *xEnd) of row y, clipped to [0, width); false when none.
bool RowSpan(const Triangle& tri, int32_t y, int32_t width, int32_t* xBegin, int32_t* xEnd);

// A plane's value at pixel (x, y) in fixed point, saturated to 32 bits.
int32_t EvalFixed(const Plane& p, const Triangle& tri, int32_t x, int32_t y);
// A plane's step per pixel along x in fixed point, saturated to 32 bits.
int32_t StepFixed(const Plane& p);

}  // namespace raster::detail
