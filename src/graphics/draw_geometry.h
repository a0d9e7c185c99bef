// The vertices of one put, from the pending parameters and the texture's sizes.
#pragma once

#include <cstdint>

#include "graphics/draw_state.h"
#include "graphics/screen_vertex.h"

struct DrawTextureSize {
  uint32_t allocatedWidth;  // the level's size: divisor of the texture coordinates
  uint32_t allocatedHeight;
  int32_t width;  // the requested size: default source size and tile step
  int32_t height;
};

// One quad as a triangle strip: top-left, top-right, bottom-left, bottom-right.
void PlainQuad(const DrawState& state, const DrawTextureSize& texture, ScreenVertex out[4]);
void TransformQuad(const DrawState& state, const DrawTextureSize& texture, ScreenVertex out[4]);

// The grid of a tiled put: `columns` x `rows` tiles of the source rectangle's size, stepping by
// the texture's requested size, drawn row by row.
struct TileGrid {
  int64_t columns, rows;
  int32_t stepX, stepY;
  float ox, oy;  // the destination, moved by -0.5
  const DrawState* state;
  DrawTextureSize texture;
};

// Reduces the destination to its truncated remainder by the step (stored back into `state`,
// which must outlive the grid) and lays the grid over a screen of that size. A negative
// remainder would leave a strip at the right (bottom) edge uncovered: such a grid gets one more
// column (row) at that end. The step must be positive.
TileGrid PlanTileGrid(DrawState& state, const DrawTextureSize& texture, int32_t screenWidth,
                      int32_t screenHeight);
// Two triangles (six vertices) for each of `count` tiles from tile number `first` on, row by row.
void TileVertices(const TileGrid& grid, int64_t first, int64_t count, ScreenVertex* out);
// One quad (strip order) from the first tile's top-left corner to the last tile's bottom-right
// one: exactly the pixels of all tiles when the source rectangle has the step's size.
void TileGridQuad(const TileGrid& grid, ScreenVertex out[4]);
