#include "platform/d3d9/raster_triangle.h"

#include <algorithm>
#include <cmath>

namespace raster::detail {
namespace {

constexpr double kSubpixels = 256.0;
constexpr double kGuardBand = 1048576.0;  // 2^20 pixels: keeps every edge product within 2^62
constexpr double kFixedOne = 65536.0;

struct Point {
  int64_t x, y;
};

// floor for values well inside the 64-bit range, without a library call.
int64_t Floor(double v) {
  int64_t t = static_cast<int64_t>(v);
  return t - (static_cast<double>(t) > v ? 1 : 0);
}

bool Snap(const Vertex& v, Point* out) {
  // Written so that NaN fails the test as well.
  if (!(std::fabs(v.x) <= kGuardBand) || !(std::fabs(v.y) <= kGuardBand)) return false;
  out->x = Floor(static_cast<double>(v.x) * kSubpixels + 0.5);
  out->y = Floor(static_cast<double>(v.y) * kSubpixels + 0.5);
  return true;
}

// Edge from a to b of a triangle wound so that its inside is E >= 0. Pixels exactly on the edge
// belong to the triangle only when the edge is a top edge (horizontal, inside below) or a left
// edge (inside to the right).
Edge MakeEdge(Point a, Point b) {
  int64_t dx = b.x - a.x, dy = b.y - a.y;
  bool topLeft = dy < 0 || (dy == 0 && dx > 0);
  return Edge{-dy * 256, dx * 256, dy * a.x - dx * a.y - (topLeft ? 0 : 1)};
}

int32_t SaturateStep(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;  // NaN too
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(Floor(v + 0.5));
}

// Turns values at the three vertices into integer planes about the reference pixel.
class PlaneBuilder {
 public:
  PlaneBuilder(const Point p[3], int64_t area, int32_t refX, int32_t refY) {
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
      x[i] = static_cast<double>(p[i].x) / kSubpixels;
      y[i] = static_cast<double>(p[i].y) / kSubpixels;
    }
    double inv = kSubpixels * kSubpixels / static_cast<double>(area);
    dx1_ = (y[2] - y[0]) * inv;
    dx2_ = -(y[1] - y[0]) * inv;
    dy1_ = -(x[2] - x[0]) * inv;
    dy2_ = (x[1] - x[0]) * inv;
    offX_ = refX - x[0];
    offY_ = refY - y[0];
  }

  Plane Make(const double value[3]) const {
    double d1 = value[1] - value[0], d2 = value[2] - value[0];
    double dx = d1 * dx1_ + d2 * dx2_, dy = d1 * dy1_ + d2 * dy2_;
    double at = value[0] + dx * offX_ + dy * offY_;
    at = at == at ? std::clamp(at, -1099511627776.0, 1099511627776.0) : 0.0;  // 2^40
    return Plane{Floor(at), SaturateStep(dx), SaturateStep(dy)};
  }

 private:
  double dx1_, dx2_, dy1_, dy2_, offX_, offY_;
};

// Clamps absurd texture coordinates so that fixed-point values stay meaningful; addressing is
// clamped anyway, so only coordinates thousands of texture widths away change.
double TexelCoordinate(float uv, int32_t size) {
  double v = static_cast<double>(uv) * size - 0.5;
  if (!(v == v)) return 0.0;
  return std::clamp(v, -16384.0, 16384.0) * kFixedOne + 128.0;
}

}  // namespace

RefPixel ReferencePixel(const Vertex* const* vertices, int count, int32_t width, int32_t height) {
  double x = width - 1, y = height - 1;
  for (int i = 0; i < count; ++i) {
    x = std::min(x, static_cast<double>(vertices[i]->x));  // a NaN leaves the minimum as it is
    y = std::min(y, static_cast<double>(vertices[i]->y));
  }
  return RefPixel{static_cast<int32_t>(std::max(0.0, std::ceil(x))),
                  static_cast<int32_t>(std::max(0.0, std::ceil(y)))};
}

bool SetupTriangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, int32_t width,
                   int32_t height, int32_t texWidth, int32_t texHeight, RefPixel ref,
                   Triangle* out) {
  const Vertex* v[3] = {&v0, &v1, &v2};
  Point p[3];
  for (int i = 0; i < 3; ++i) {
    if (!Snap(*v[i], &p[i])) return false;
  }
  int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (area == 0) return false;
  if (area < 0) {
    std::swap(p[1], p[2]);
    std::swap(v[1], v[2]);
    area = -area;
  }
  int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  int64_t yBegin = std::max<int64_t>(0, CeilPixel(minY));
  int64_t yEnd = std::min<int64_t>(height, (maxY >> 8) + 1);
  if (yBegin >= yEnd || maxX < 0 || minX > (static_cast<int64_t>(width) - 1) * 256) return false;
  out->yBegin = static_cast<int32_t>(yBegin);
  out->yEnd = static_cast<int32_t>(yEnd);
  for (int i = 0; i < 3; ++i) {
    out->edges[i] = MakeEdge(p[i], p[(i + 1) % 3]);
    out->px[i] = p[i].x;
    out->py[i] = p[i].y;
  }

  out->refX = ref.x;
  out->refY = ref.y;
  PlaneBuilder planes(p, area, ref.x, ref.y);
  double value[3];
  if (texWidth > 0 && texHeight > 0) {
    for (int i = 0; i < 3; ++i) value[i] = TexelCoordinate(v[i]->u, texWidth);
    out->s = planes.Make(value);
    for (int i = 0; i < 3; ++i) value[i] = TexelCoordinate(v[i]->v, texHeight);
    out->t = planes.Make(value);
  }
  out->constantColor = v0.diffuse == v1.diffuse && v0.diffuse == v2.diffuse;
  for (int c = 0; c < 4 && !out->constantColor; ++c) {
    for (int i = 0; i < 3; ++i) {
      value[i] = static_cast<double>((v[i]->diffuse >> (8 * c)) & 0xFF) * kFixedOne + 32768.0;
    }
    out->color[c] = planes.Make(value);
  }
  out->diffuse = v0.diffuse;
  return true;
}

RowWalker::RowWalker(const Edge* edges, int count, int32_t y) : y_(y) {
  for (int i = 0; i < count; ++i) {
    const Edge& e = edges[i];
    // Inside: a * x + b * y + c >= 0.
    if (e.a == 0) {
      rowTest_[rowTestCount_][0] = e.b;
      rowTest_[rowTestCount_++][1] = e.c;
      continue;
    }
    int64_t m, dm, d;
    if (e.a > 0) {  // x >= ceil(-(b * y + c) / a)
      d = e.a;
      m = -(e.b * y + e.c) + d - 1;
      dm = -e.b;
    } else {  // x <= floor((b * y + c) / -a)
      d = -e.a;
      m = e.b * y + e.c;
      dm = e.b;
    }
    Bound& b = e.a > 0 ? lower_[lowerCount_++] : upper_[upperCount_++];
    b.d = d;
    b.q = FloorDiv(m, d);
    b.r = m - b.q * d;
    b.dq = FloorDiv(dm, d);
    b.dr = dm - b.dq * d;
  }
}

bool RowWalker::Next(int32_t width, int32_t* xBegin, int32_t* xEnd) {
  int64_t lo = 0, hi = static_cast<int64_t>(width) - 1;
  bool inside = true;
  for (int i = 0; i < rowTestCount_; ++i) inside &= rowTest_[i][0] * y_ + rowTest_[i][1] >= 0;
  for (int i = 0; i < lowerCount_; ++i) lo = std::max(lo, lower_[i].Step());
  for (int i = 0; i < upperCount_; ++i) hi = std::min(hi, upper_[i].Step());
  ++y_;
  if (!inside || lo > hi) return false;
  *xBegin = static_cast<int32_t>(lo);
  *xEnd = static_cast<int32_t>(hi + 1);
  return true;
}

}  // namespace raster::detail
