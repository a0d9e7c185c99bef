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

bool Snap(const Vertex& v, Point* out) {
  // Written so that NaN fails the test as well.
  if (!(std::fabs(v.x) <= kGuardBand) || !(std::fabs(v.y) <= kGuardBand)) return false;
  out->x = std::llround(static_cast<double>(v.x) * kSubpixels);
  out->y = std::llround(static_cast<double>(v.y) * kSubpixels);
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

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

int32_t Saturate(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;  // NaN too
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(std::floor(v));
}

// A value over the triangle, with its gradient from the vertices' values; `area2` is the
// doubled signed area in pixels.
Plane MakePlane(const double px[3], const double py[3], const double value[3], double area2) {
  double d1 = value[1] - value[0], d2 = value[2] - value[0];
  double dx = (d1 * (py[2] - py[0]) - d2 * (py[1] - py[0])) / area2;
  double dy = (d2 * (px[1] - px[0]) - d1 * (px[2] - px[0])) / area2;
  return Plane{value[0], dx, dy};
}

// Clamps absurd texture coordinates so that fixed-point values stay meaningful; addressing is
// clamped anyway, so only coordinates thousands of texture widths away change.
double TexelCoordinate(float uv, int32_t size) {
  double v = static_cast<double>(uv) * size - 0.5;
  if (!(v == v)) return 0.0;
  return std::clamp(v, -16384.0, 16384.0) * kFixedOne + 128.0;
}

}  // namespace

bool SetupTriangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, int32_t width,
                   int32_t height, int32_t texWidth, int32_t texHeight, Triangle* out) {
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
  int64_t yBegin = std::max<int64_t>(0, -FloorDiv(-minY, 256));
  int64_t yEnd = std::min<int64_t>(height, FloorDiv(maxY, 256) + 1);
  if (yBegin >= yEnd || maxX < 0 || minX > (static_cast<int64_t>(width) - 1) * 256) return false;
  out->yBegin = static_cast<int32_t>(yBegin);
  out->yEnd = static_cast<int32_t>(yEnd);
  for (int i = 0; i < 3; ++i) out->edges[i] = MakeEdge(p[i], p[(i + 1) % 3]);

  double px[3], py[3], value[3];
  for (int i = 0; i < 3; ++i) {
    px[i] = static_cast<double>(p[i].x) / kSubpixels;
    py[i] = static_cast<double>(p[i].y) / kSubpixels;
  }
  out->x0 = px[0];
  out->y0 = py[0];
  double area2 = static_cast<double>(area) / (kSubpixels * kSubpixels);
  for (int i = 0; i < 3; ++i) value[i] = TexelCoordinate(v[i]->u, texWidth);
  out->s = MakePlane(px, py, value, area2);
  for (int i = 0; i < 3; ++i) value[i] = TexelCoordinate(v[i]->v, texHeight);
  out->t = MakePlane(px, py, value, area2);
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 3; ++i) {
      value[i] = static_cast<double>((v[i]->diffuse >> (8 * c)) & 0xFF) * kFixedOne + 32768.0;
    }
    out->color[c] = MakePlane(px, py, value, area2);
  }
  out->diffuse = v0.diffuse;
  out->constantColor = v0.diffuse == v1.diffuse && v0.diffuse == v2.diffuse;
  return true;
}

bool RowSpan(const Triangle& tri, int32_t y, int32_t width, int32_t* xBegin, int32_t* xEnd) {
  int64_t lo = 0, hi = static_cast<int64_t>(width) - 1;
  for (const Edge& e : tri.edges) {
    int64_t r = e.b * y + e.c;  // E = a * x + r >= 0
    if (e.a > 0) {
      lo = std::max(lo, -FloorDiv(r, e.a));
    } else if (e.a < 0) {
      hi = std::min(hi, FloorDiv(r, -e.a));
    } else if (r < 0) {
      return false;
    }
  }
  if (lo > hi) return false;
  *xBegin = static_cast<int32_t>(lo);
  *xEnd = static_cast<int32_t>(hi + 1);
  return true;
}

int32_t EvalFixed(const Plane& p, const Triangle& tri, int32_t x, int32_t y) {
  return Saturate(p.at0 + p.dx * (x - tri.x0) + p.dy * (y - tri.y0));
}

int32_t StepFixed(const Plane& p) { return Saturate(std::floor(p.dx + 0.5)); }

}  // namespace raster::detail
