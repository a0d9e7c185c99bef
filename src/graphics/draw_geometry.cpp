#include "graphics/draw_geometry.h"

#include <cmath>
#include <new>

namespace {

// The corners' texture coordinates and colours, which every mode shares.
struct Corners {
  float u0, v0, u1, v1;
  uint32_t colors[4];
};

float TexCoord(int32_t n, uint32_t allocated) {
  return allocated > 1 ? static_cast<float>(n) / static_cast<float>(allocated) : 0.0f;
}

Corners CornersOf(const DrawState& s, const DrawTextureSize& t) {
  // The sums wrap like the 32-bit integers they are.
  auto add = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  };
  return Corners{TexCoord(s.fromX, t.allocatedWidth),
                 TexCoord(s.fromY, t.allocatedHeight),
                 TexCoord(add(s.fromX, s.fromW), t.allocatedWidth),
                 TexCoord(add(s.fromY, s.fromH), t.allocatedHeight),
                 {s.colors[0], s.colors[1], s.colors[2], s.colors[3]}};
}

ScreenVertex Vertex(float x, float y, uint32_t color, float u, float v) {
  return ScreenVertex{x, y, 0.0f, 1.0f, color, u, v};
}

}  // namespace

void PlainQuad(const DrawState& s, const DrawTextureSize& t, ScreenVertex out[4]) {
  Corners c = CornersOf(s, t);
  float x0 = static_cast<float>(s.toX) - 0.5f;
  float y0 = static_cast<float>(s.toY) - 0.5f;
  float x1 = static_cast<float>(s.fromW) + x0;
  float y1 = static_cast<float>(s.fromH) + y0;
  out[0] = Vertex(x0, y0, c.colors[0], c.u0, c.v0);
  out[1] = Vertex(x1, y0, c.colors[1], c.u1, c.v0);
  out[2] = Vertex(x0, y1, c.colors[2], c.u0, c.v1);
  out[3] = Vertex(x1, y1, c.colors[3], c.u1, c.v1);
}

void TransformQuad(const DrawState& s, const DrawTextureSize& t, ScreenVertex out[4]) {
  Corners c = CornersOf(s, t);
  double px = static_cast<float>(s.toX) - 0.5f;
  double py = static_cast<float>(s.toY) - 0.5f;
  float w = static_cast<float>(static_cast<float>(s.fromW) * s.scaleX);
  float h = static_cast<float>(static_cast<float>(s.fromH) * s.scaleY);
  double hw = w * 0.5f, hh = h * 0.5f;
  double co = std::cos(-s.angle), si = std::sin(-s.angle);
  auto place = [&](double dx, double dy, uint32_t color, float u, float v) {
    return Vertex(static_cast<float>(px + (dx * co - dy * si)),
                  static_cast<float>(py + (dx * si + dy * co)), color, u, v);
  };
  out[0] = place(-hw, -hh, c.colors[0], c.u0, c.v0);
  out[1] = place(hw, -hh, c.colors[1], c.u1, c.v0);
  out[2] = place(-hw, hh, c.colors[2], c.u0, c.v1);
  out[3] = place(hw, hh, c.colors[3], c.u1, c.v1);
}

bool TileGrid(DrawState& s, const DrawTextureSize& t, int32_t screenWidth, int32_t screenHeight,
              std::vector<ScreenVertex>& out) {
  out.clear();
  int32_t w = t.width, h = t.height;
  // A floored remainder: a truncated one keeps the destination's sign and leaves a strip of
  // the screen uncovered when the destination is negative.
  s.toX = static_cast<int32_t>(((static_cast<int64_t>(s.toX) % w) + w) % w);
  s.toY = static_cast<int32_t>(((static_cast<int64_t>(s.toY) % h) + h) % h);
  float ox = static_cast<float>(s.toX) - 0.5f;
  float oy = static_cast<float>(s.toY) - 0.5f;
  int64_t nx = screenWidth / w + 2;
  int64_t ny = screenHeight / h + 2;
  uint64_t count = static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny) * 6;
  if (nx <= 0 || ny <= 0 || count > UINT32_MAX / sizeof(ScreenVertex)) return false;
  try {
    out.reserve(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  Corners c = CornersOf(s, t);
  for (int64_t r = 0; r < ny; ++r) {
    float ty = static_cast<float>(-h + r * h);
    float top = ty + oy;
    float bottom = (static_cast<float>(s.fromH) + oy) + ty;
    for (int64_t q = 0; q < nx; ++q) {
      float tx = static_cast<float>(-w + q * w);
      float left = tx + ox;
      float right = (static_cast<float>(s.fromW) + ox) + tx;
      ScreenVertex tl = Vertex(left, top, c.colors[0], c.u0, c.v0);
      ScreenVertex tr = Vertex(right, top, c.colors[1], c.u1, c.v0);
      ScreenVertex bl = Vertex(left, bottom, c.colors[2], c.u0, c.v1);
      ScreenVertex br = Vertex(right, bottom, c.colors[3], c.u1, c.v1);
      out.insert(out.end(), {tl, tr, bl, tr, br, bl});
    }
  }
  return true;
}
