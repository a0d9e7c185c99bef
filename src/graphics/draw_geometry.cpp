/*
 * Computes the screen-space vertices of one put. A put can be a plain quad at the destination, a
 * quad scaled and rotated about the destination, or a grid of tiles over the screen. Texture
 * coordinates are the source rectangle divided by the level's allocated size. Positions are moved
 * by -0.5, the Direct3D 9 half-pixel offset. PlanTileGrid lays out the grid once and rewrites the
 * destination in the state the grid points to. TileVertices then emits the grid in chunks, or
 * TileGridQuad emits it as one covering quad.
 */
#include "graphics/draw_geometry.h"

#include <cmath>

namespace {

// The corners' texture coordinates and colours, which every mode shares.
struct Corners {
  float u0, v0, u1, v1;
  uint32_t colors[4];
};

// An allocated size of 0 or 1 gives 0 instead of dividing; otherwise fromX 32 over 128 gives 0.25.
float TexCoord(int32_t n, uint32_t allocated) {
  return allocated > 1 ? static_cast<float>(n) / static_cast<float>(allocated) : 0.0f;
}

Corners CornersOf(const DrawState& s, const DrawTextureSize& t) {
  // The sums wrap like the 32-bit integers they are.
  auto add = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  };
  // The far edge is the source's start plus its size: fromX 32, fromW 32 over 128 gives u from
  // 0.25 to 0.5.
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

// The destination is the top-left corner and the size is the unscaled source size: a 32x16 source
// at (10, 20) spans x 9.5 to 41.5 and y 19.5 to 35.5.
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
  // Here the destination is the quad's centre. The corners lie at plus or minus half the scaled
  // size around it, rotated.
  double px = static_cast<float>(s.toX) - 0.5f;
  double py = static_cast<float>(s.toY) - 0.5f;
  float w = static_cast<float>(static_cast<float>(s.fromW) * s.scaleX);
  float h = static_cast<float>(static_cast<float>(s.fromH) * s.scaleY);
  double hw = w * 0.5f, hh = h * 0.5f;
  // Turning by -angle makes a positive angle counter-clockwise on a y-down screen: at pi/2 the
  // top-right offset (hw, -hh) becomes (-hh, -hw).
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

TileGrid PlanTileGrid(DrawState& s, const DrawTextureSize& t, int32_t screenWidth,
                      int32_t screenHeight) {
  const int32_t w = t.width, h = t.height;
  // C++ remainders keep the sign of toX: -70 % 64 is -6, not 58.
  s.toX %= w;
  s.toY %= h;
  TileGrid grid{};
  // Example: screen 100, w 64, toX -60 gives 1 + 2 = 3 columns whose last right edge is 67.5. The
  // extra fourth column reaches 131.5 and covers the screen.
  grid.columns = screenWidth / w + 2 + (s.toX < 0 ? 1 : 0);
  grid.rows = screenHeight / h + 2 + (s.toY < 0 ? 1 : 0);
  grid.stepX = w;
  grid.stepY = h;
  grid.ox = static_cast<float>(s.toX) - 0.5f;
  grid.oy = static_cast<float>(s.toY) - 0.5f;
  grid.state = &s;
  grid.texture = t;
  return grid;
}

namespace {

// The edges of tile (q, r): the left one float32(tx) + ox, the right one (float32(fromW) + ox) +
// float32(tx), with tx = -w + q * w; rows likewise.
float TileLeft(const TileGrid& g, int64_t q) {
  // q is 64-bit, so q * stepX cannot overflow 32 bits before the conversion to float.
  return static_cast<float>(-g.stepX + q * g.stepX) + g.ox;
}
float TileRight(const TileGrid& g, int64_t q) {
  // The width is the source's fromW, while the step is the texture's width, so tiles overlap or
  // leave gaps when the two differ.
  return (static_cast<float>(g.state->fromW) + g.ox) + static_cast<float>(-g.stepX + q * g.stepX);
}
float TileTop(const TileGrid& g, int64_t r) {
  return static_cast<float>(-g.stepY + r * g.stepY) + g.oy;
}
float TileBottom(const TileGrid& g, int64_t r) {
  return (static_cast<float>(g.state->fromH) + g.oy) + static_cast<float>(-g.stepY + r * g.stepY);
}

}  // namespace

void TileVertices(const TileGrid& g, int64_t first, int64_t count, ScreenVertex* out) {
  const Corners c = CornersOf(*g.state, g.texture);
  // Resumes mid-grid: with 13 columns, tile 2048 is row 157, column 7.
  int64_t r = first / g.columns, q = first % g.columns;
  float top = TileTop(g, r), bottom = TileBottom(g, r);
  // The row's top and bottom edges are recomputed only when q wraps past the last column.
  for (int64_t i = 0; i < count; ++i, ++q) {
    if (q == g.columns) {
      q = 0;
      ++r;
      top = TileTop(g, r);
      bottom = TileBottom(g, r);
    }
    const float left = TileLeft(g, q), right = TileRight(g, q);
    const ScreenVertex tl = Vertex(left, top, c.colors[0], c.u0, c.v0);
    const ScreenVertex tr = Vertex(right, top, c.colors[1], c.u1, c.v0);
    const ScreenVertex bl = Vertex(left, bottom, c.colors[2], c.u0, c.v1);
    const ScreenVertex br = Vertex(right, bottom, c.colors[3], c.u1, c.v1);
    // Each tile takes six vertices: triangles (tl, tr, bl) and (tr, br, bl), wound like the
    // strip's two.
    ScreenVertex* v = out + 6 * i;
    v[0] = tl;
    v[1] = tr;
    v[2] = bl;
    v[3] = tr;
    v[4] = br;
    v[5] = bl;
  }
}

void TileGridQuad(const TileGrid& g, ScreenVertex out[4]) {
  const Corners c = CornersOf(*g.state, g.texture);
  // One tile's colours and texture coordinates are stretched over the whole grid, which matches
  // the tiles only when every texel and corner colour is the same.
  const float left = TileLeft(g, 0), right = TileRight(g, g.columns - 1);
  const float top = TileTop(g, 0), bottom = TileBottom(g, g.rows - 1);
  out[0] = Vertex(left, top, c.colors[0], c.u0, c.v0);
  out[1] = Vertex(right, top, c.colors[1], c.u1, c.v0);
  out[2] = Vertex(left, bottom, c.colors[2], c.u0, c.v1);
  out[3] = Vertex(right, bottom, c.colors[3], c.u1, c.v1);
}
