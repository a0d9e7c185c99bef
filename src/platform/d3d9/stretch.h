// Copying a rectangle of one 32-bit surface onto a rectangle of another, scaled: the nearest
// texel (D3DTEXF_NONE, D3DTEXF_POINT) or bilinear weights (D3DTEXF_LINEAR), both sampling at
// pixel centres and never reading outside the source rectangle. All four bytes are copied.
#pragma once

#include "platform/d3d9.h"
#include "platform/d3d9/raster.h"

namespace d3d9 {

// Both rectangles must lie inside their surfaces and hold at least one pixel.
void StretchPixels(const raster::Surface& source, const RECT& sourceRect,
                   const raster::Surface& dest, const RECT& destRect, D3DTEXTUREFILTERTYPE filter);

}  // namespace d3d9
