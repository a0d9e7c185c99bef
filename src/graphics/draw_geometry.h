// The vertices of one put, from the pending parameters and the texture's sizes.
#pragma once

#include <cstdint>
#include <vector>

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

// A triangle list of tiles covering a screen of the given size, stepping by the texture's
// requested size. The destination is first reduced into [0, step) (stored back into
// `state`), so that the grid covers the screen whichever sign it had. False when the vertices
// cannot be had; `out` is then empty.
bool TileGrid(DrawState& state, const DrawTextureSize& texture, int32_t screenWidth,
              int32_t screenHeight, std::vector<ScreenVertex>& out);
