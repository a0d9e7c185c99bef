// Triangle setup with Direct3D 9's rules: positions snapped to 1/256 pixel, pixel centres on
// integer coordinates, the top-left fill rule for either winding, and attributes linear in
// screen space over each triangle on its own.
#pragma once

#include <cstdint>

#include "platform/d3d9/raster.h"

namespace raster::detail {

// An attribute in fixed point over pixel coordinates: value = at + dx * (x - refX) + dy * (y -
// refY) in integers, so that a pixel's value does not depend on how rows and spans are cut.
struct Plane {
  int64_t at;
  int32_t dx, dy;
};

// One edge as E(x, y) = a * x + b * y + c over whole pixel coordinates; a pixel is inside the
// triangle when E >= 0 for all three edges (the fill rule is folded into c).
struct Edge {
  int64_t a, b, c;
};

struct Triangle {
  Edge edges[3];
  int64_t px[3], py[3];  // the snapped vertices, in 1/256 pixel
  int32_t yBegin, yEnd;  // rows that may hold pixels, clipped to the target
  int32_t refX, refY;    // the reference pixel of every plane
  // Texture coordinates in texels scaled by 65536, with the half-texel shift and the rounding
  // of the filter weight folded in (see raster_pixel.h).
  Plane s, t;
  // Diffuse channels B, G, R, A scaled by 65536, rounding bias included.
  Plane color[4];
  bool constantColor;
  uint32_t diffuse;  // the colour when constant
};

// floor(n / d) for d > 0.
inline int64_t FloorDiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The first whole pixel coordinate at or after a position in 1/256 pixel.
inline int64_t CeilPixel(int64_t subpixels) { return -((-subpixels) >> 8); }

// The reference pixel for the planes of triangles drawn together: the top-left whole pixel of
// their bounding box, within the target. Sharing it lets the two halves of a quad get equal
// planes, whose spans then join.
struct RefPixel {
  int32_t x, y;
};
RefPixel ReferencePixel(const Vertex* const* vertices, int count, int32_t width, int32_t height);

// Sets up the triangle for a target of `width` x `height` and a texture of `texWidth` x
// `texHeight` texels (zero without a texture), its planes about `ref`. False when nothing can be
// drawn: off the target, no area, a NaN or a coordinate outside the guard band of +-2^20 pixels.
bool SetupTriangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, int32_t width,
                   int32_t height, int32_t texWidth, int32_t texHeight, RefPixel ref,
                   Triangle* out);

// A plane's value at pixel (x, y), saturated to 32 bits.
inline int32_t Eval(const Plane& p, const Triangle& tri, int32_t x, int32_t y) {
  int64_t v = p.at + static_cast<int64_t>(p.dx) * (x - tri.refX) +
              static_cast<int64_t>(p.dy) * (y - tri.refY);
  return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

// Walks the covered span of each row down a triangle, exactly, without dividing per row.
class RowWalker {
 public:
  // Positions the walker on row y, inside the triangle's three edges or any `count` (at most
  // four) edges of a convex polygon.
  RowWalker(const Triangle& tri, int32_t y) : RowWalker(tri.edges, 3, y) {}
  RowWalker(const Edge* edges, int count, int32_t y);
  // The covered pixels [*xBegin, *xEnd) of the current row, clipped to [0, width); false when
  // none. Then moves to the next row.
  bool Next(int32_t width, int32_t* xBegin, int32_t* xEnd);

 private:
  // x >= q (lower bound) or x <= q (upper bound), q = floor(m / d) for the current row's m,
  // kept as quotient q and remainder r and stepped by dq, dr per row.
  struct Bound {
    int64_t q, r, dq, dr, d;
    int64_t Step() {  // returns the current row's q and moves to the next row
      int64_t current = q;
      q += dq;
      r += dr;
      if (r >= d) r -= d, ++q;
      return current;
    }
  };
  Bound lower_[4], upper_[4];
  int lowerCount_ = 0, upperCount_ = 0;
  // Horizontal edges: the row is inside when b * y + c >= 0.
  int64_t rowTest_[4][2];
  int rowTestCount_ = 0;
  int32_t y_;
};

}  // namespace raster::detail
