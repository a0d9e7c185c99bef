#include "platform/d3d9/raster_fill.h"

#include <emmintrin.h>

#include <algorithm>
#include <optional>

namespace raster::detail {
namespace {

// Four values written as one 16-byte store: the span loop reads them as one vector, and a read
// that needs several smaller stores still in the store buffer waits until they have drained.
void StoreFour(int32_t* out, int32_t a, int32_t b, int32_t c, int32_t d) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_setr_epi32(a, b, c, d));
}

int32_t Advance(int32_t v, int32_t step, int32_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) +
                              static_cast<uint32_t>(step) * static_cast<uint32_t>(n));
}

// Whether `b` starts where `a` ends with the values `a` would have there.
bool Continues(const Span& a, const Span& b, bool textured) {
  if (a.dst + static_cast<intptr_t>(a.count) * 4 != b.dst) return false;
  if (textured && (a.ds != b.ds || a.dt != b.dt || Advance(a.s, a.ds, a.count) != b.s ||
                   Advance(a.t, a.dt, a.count) != b.t)) {
    return false;
  }
  if (a.constantColor != b.constantColor) return false;
  if (a.constantColor) return a.diffuse == b.diffuse;
  for (int c = 0; c < 4; ++c) {
    if (a.dcolor[c] != b.dcolor[c] || Advance(a.color[c], a.dcolor[c], a.count) != b.color[c]) {
      return false;
    }
  }
  return true;
}

bool operator==(const Plane& a, const Plane& b) {
  return a.at == b.at && a.dx == b.dx && a.dy == b.dy;
}

// The bounding box of a triangle whose vertices all sit on corners of that box, and the index
// (x at the right + 2 x y at the bottom) of the corner it leaves out.
struct Box {
  int64_t x0, y0, x1, y1;
  int missing;
};

bool CornerTriangle(const Triangle& t, Box* box) {
  box->x0 = std::min({t.px[0], t.px[1], t.px[2]});
  box->x1 = std::max({t.px[0], t.px[1], t.px[2]});
  box->y0 = std::min({t.py[0], t.py[1], t.py[2]});
  box->y1 = std::max({t.py[0], t.py[1], t.py[2]});
  int sum = 0;
  for (int i = 0; i < 3; ++i) {
    bool right = t.px[i] == box->x1, bottom = t.py[i] == box->y1;
    if ((!right && t.px[i] != box->x0) || (!bottom && t.py[i] != box->y0)) return false;
    sum += right + 2 * bottom;
  }
  box->missing = 6 - sum;  // the three corners are distinct: the triangle has an area
  return true;
}

// Two triangles that split an axis-aligned rectangle along a diagonal and share their texture
// planes: together they cover exactly the pixels whose centres lie in the rectangle (left and
// top edges included, as the fill rule gives each triangle).
bool SplitsRectangle(const Triangle& a, const Triangle& b, bool textured, Box* box) {
  Box other;
  if (!CornerTriangle(a, box) || !CornerTriangle(b, &other)) return false;
  if (box->x0 != other.x0 || box->x1 != other.x1 || box->y0 != other.y0 || box->y1 != other.y1 ||
      box->missing + other.missing != 3) {
    return false;
  }
  return !textured || (a.s == b.s && a.t == b.t);
}

bool SameColours(const Triangle& a, const Triangle& b) {
  if (a.constantColor != b.constantColor) return false;
  if (a.constantColor) return a.diffuse == b.diffuse;
  for (int c = 0; c < 4; ++c) {
    if (!(a.color[c] == b.color[c])) return false;
  }
  return true;
}

// The edge of a corner triangle that is the rectangle's diagonal: the one neither horizontal
// nor vertical.
const Edge& Diagonal(const Triangle& t) {
  for (const Edge& e : t.edges) {
    if (e.a != 0 && e.b != 0) return e;
  }
  return t.edges[0];  // not reached for a triangle with an area
}

// Fills in the spans of one triangle.
struct SpanMaker {
  SpanMaker(const Triangle& t, const Shading& shading)
      : tri(t), textured(shading.texture.bits != nullptr) {
    span = Span{};
    span.constantColor = t.constantColor;
    span.diffuse = t.diffuse;
    span.ds = textured ? t.s.dx : 0;
    span.dt = textured ? t.t.dx : 0;
    for (int c = 0; c < 4; ++c) span.dcolor[c] = t.constantColor ? 0 : t.color[c].dx;
  }

  // Sets the span to pixels [x0, x1) of row y.
  void Place(const Surface& target, int32_t x0, int32_t x1, int32_t y) {
    span.dst =
        target.bits + static_cast<intptr_t>(y) * target.pitch + static_cast<intptr_t>(x0) * 4;
    span.count = x1 - x0;
    span.room = target.width - x0;
    if (textured) {
      span.s = Eval(tri.s, tri, x0, y);
      span.t = Eval(tri.t, tri, x0, y);
    }
    if (!tri.constantColor) {
      StoreFour(span.color, Eval(tri.color[0], tri, x0, y), Eval(tri.color[1], tri, x0, y),
                Eval(tri.color[2], tri, x0, y), Eval(tri.color[3], tri, x0, y));
    }
  }

  const Triangle& tri;
  bool textured;
  Span span;
};

// A triangle's spans row after row, from the row the walker starts on.
struct Rows {
  Rows(const Triangle& t, const Shading& shading, int32_t firstRow)
      : maker(t, shading), walker(t, firstRow) {}

  // The span of row y, which must follow the previous call's row.
  bool Next(const Surface& target, int32_t y) {
    int32_t x0, x1;
    if (!walker.Next(target.width, &x0, &x1)) return false;
    maker.Place(target, x0, x1, y);
    return true;
  }

  SpanMaker maker;
  RowWalker walker;
};

bool SamePlanes(const Triangle& a, const Triangle& b, bool textured) {
  return (!textured || (a.s == b.s && a.t == b.t)) && SameColours(a, b);
}

// Whether the plane's value stays within 32 bits over the rows and columns given: there a
// span that steps from its first pixel gives every pixel what Eval gives it.
bool Unsaturated(const Plane& p, const Triangle& t, int64_t x0, int64_t x1, int64_t y0,
                 int64_t y1) {
  for (int64_t x : {x0, x1}) {
    for (int64_t y : {y0, y1}) {
      const int64_t v = p.at + p.dx * (x - t.refX) + p.dy * (y - t.refY);
      if (v < INT32_MIN || v > INT32_MAX) return false;
    }
  }
  return true;
}

int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }

// Two triangles with one set of planes that share an edge and together make a strictly convex
// quadrilateral (a turned sprite): the pixels of both are the pixels inside the four outer
// edges, each with its own triangle's fill rule (the shared edge's rule gives each pixel on it
// to one of the two, and at a convex corner the outer edges' rules agree with theirs).
bool ConvexQuad(const Triangle& a, const Triangle& b, Edge outer[4]) {
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      if (a.px[i] != b.px[j1] || a.py[i] != b.py[j1] || a.px[i1] != b.px[j] ||
          a.py[i1] != b.py[j]) {
        continue;
      }
      // The quadrilateral P S Q R, wound like the triangles A = P Q R and B = Q P S.
      const int64_t x[4] = {a.px[i], b.px[j2], a.px[i1], a.px[i2]};
      const int64_t y[4] = {a.py[i], b.py[j2], a.py[i1], a.py[i2]};
      for (int k = 0; k < 4; ++k) {
        const int k1 = (k + 1) % 4, k2 = (k + 2) % 4;
        if (Cross(x[k1] - x[k], y[k1] - y[k], x[k2] - x[k1], y[k2] - y[k1]) <= 0) return false;
      }
      outer[0] = a.edges[i1];  // Q to R
      outer[1] = a.edges[i2];  // R to P
      outer[2] = b.edges[j1];  // P to S
      outer[3] = b.edges[j2];  // S to Q
      return true;
    }
  }
  return false;
}

// The rows of a convex quadrilateral of one set of planes: one span a row.
bool FillQuad(const Triangle* const* tris, const Shading& shading, const Surface& target,
              int32_t rowBegin, int32_t rowEnd, SpanFunction shade) {
  const Triangle &a = *tris[0], &b = *tris[1];
  const bool textured = shading.texture.bits != nullptr;
  Edge outer[4];
  if (!SamePlanes(a, b, textured) || !ConvexQuad(a, b, outer)) return false;
  const int32_t yBegin = std::max(rowBegin, std::min(a.yBegin, b.yBegin));
  const int32_t yEnd = std::min(rowEnd, std::max(a.yEnd, b.yEnd));
  const int64_t xLast = target.width - 1;
  auto inRange = [&](const Plane& p) { return Unsaturated(p, a, 0, xLast, yBegin, yEnd); };
  if (textured && !(inRange(a.s) && inRange(a.t))) return false;
  if (!a.constantColor) {
    for (const Plane& p : a.color) {
      if (!inRange(p)) return false;
    }
  }
  SpanMaker maker(a, shading);
  RowWalker walker(outer, 4, yBegin);
  for (int32_t y = yBegin; y < yEnd; ++y) {
    int32_t x0, x1;
    if (!walker.Next(target.width, &x0, &x1)) continue;
    maker.Place(target, x0, x1, y);
    shade(shading, maker.span);
  }
  return true;
}

}  // namespace

void FillRows(const Triangle* const* tris, int count, const Shading& shading, const Surface& target,
              int32_t rowBegin, int32_t rowEnd, SpanFunction shade) {
  bool textured = shading.texture.bits != nullptr;
  Box box;
  if (count == 2 && SplitsRectangle(*tris[0], *tris[1], textured, &box)) {
    const int64_t x0 = std::max<int64_t>(0, CeilPixel(box.x0));
    const int64_t x1 = std::min<int64_t>(target.width, CeilPixel(box.x1));
    const int64_t y0 = std::max<int64_t>(rowBegin, CeilPixel(box.y0));
    const int64_t y1 = std::min<int64_t>({rowEnd, target.height, CeilPixel(box.y1)});
    if (x0 >= x1) return;
    SpanMaker first(*tris[0], shading);
    if (SameColours(*tris[0], *tris[1])) {  // one plane over the rectangle: one span a row
      for (int64_t y = y0; y < y1; ++y) {
        first.Place(target, static_cast<int32_t>(x0), static_cast<int32_t>(x1),
                    static_cast<int32_t>(y));
        shade(shading, first.span);
      }
      return;
    }
    // A colour per corner: the first triangle covers the pixels on its side of the diagonal
    // (E >= 0, the fill rule folded in), the second the rest of the row.
    SpanMaker second(*tris[1], shading);
    const Edge& d = Diagonal(*tris[0]);
    SpanMaker& left = d.a > 0 ? second : first;
    SpanMaker& right = d.a > 0 ? first : second;
    const bool oneSpan = !left.tri.constantColor && !right.tri.constantColor;
    if (oneSpan) {
      for (int c = 0; c < 4; ++c) left.span.dcolor2[c] = right.tri.color[c].dx;
    }
    for (int64_t y = y0; y < y1; ++y) {
      const int64_t m = d.b * y + d.c;
      // a > 0: x >= ceil(-m / a) is the first's; a < 0: x <= floor(m / -a) is.
      const int64_t cut =
          std::clamp(d.a > 0 ? FloorDiv(-m + d.a - 1, d.a) : FloorDiv(m, -d.a) + 1, x0, x1);
      const int32_t row = static_cast<int32_t>(y), split = static_cast<int32_t>(cut);
      if (oneSpan && cut > x0 && cut < x1) {
        // One span for the row, its colour switching where the second triangle begins.
        left.Place(target, static_cast<int32_t>(x0), static_cast<int32_t>(x1), row);
        left.span.split = static_cast<int32_t>(cut - x0);
        // The second triangle's colours at the split, taken back to the span's first pixel.
        const uint32_t back = static_cast<uint32_t>(left.span.split);
        auto start = [&](int c) {
          const Plane& plane = right.tri.color[c];
          return static_cast<int32_t>(static_cast<uint32_t>(Eval(plane, right.tri, split, row)) -
                                      static_cast<uint32_t>(plane.dx) * back);
        };
        StoreFour(left.span.color2, start(0), start(1), start(2), start(3));
        shade(shading, left.span);
        left.span.split = 0;
        continue;
      }
      if (cut > x0) {
        left.Place(target, static_cast<int32_t>(x0), split, row);
        shade(shading, left.span);
      }
      if (cut < x1) {
        right.Place(target, split, static_cast<int32_t>(x1), row);
        shade(shading, right.span);
      }
    }
    return;
  }
  if (count == 2 && FillQuad(tris, shading, target, rowBegin, rowEnd, shade)) return;
  std::optional<Rows> rows[2];
  int32_t yBegin = rowEnd, yEnd = rowBegin;
  for (int k = 0; k < count; ++k) {
    int32_t first = std::max(rowBegin, tris[k]->yBegin);
    rows[k].emplace(*tris[k], shading, first);
    yBegin = std::min(yBegin, first);
    yEnd = std::max(yEnd, std::min(rowEnd, tris[k]->yEnd));
  }
  for (int32_t y = yBegin; y < yEnd; ++y) {
    bool has[2] = {false, false};
    for (int k = 0; k < count; ++k) {
      const Triangle& t = *tris[k];
      has[k] = y >= std::max(rowBegin, t.yBegin) && y < t.yEnd && rows[k]->Next(target, y);
    }
    if (has[0] && has[1]) {
      Span& a = rows[0]->maker.span;
      Span& b = rows[1]->maker.span;
      const bool forward = Continues(a, b, textured);
      if (forward || Continues(b, a, textured)) {
        // Shaded in place: a copy would read the span back while its fields are still on their
        // way to memory.
        Span& merged = forward ? a : b;
        merged.count = a.count + b.count;
        shade(shading, merged);
        continue;
      }
    }
    for (int k = 0; k < count; ++k) {
      if (has[k]) shade(shading, rows[k]->maker.span);
    }
  }
}

}  // namespace raster::detail
