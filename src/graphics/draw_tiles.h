// Tile mode of a put: the grid is handed to the device in bounded chunks, so that its cost
// follows the number of tiles and no grid is too large to draw.
#pragma once

#include "graphics/draw_geometry.h"
#include "platform/d3d9.h"

// Draws the grid with the texture bound and the blend mode set. A grid of abutting tiles of one
// colour (every texel of `texture` alike, the four corner colours alike) is drawn as the one
// rectangle it covers, which gives the same pixels.
void DrawTileGrid(const TileGrid& grid, IDirect3DTexture9* texture);
