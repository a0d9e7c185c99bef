// Fills the rows of triangles that a worker owns.
#pragma once

#include "platform/d3d9/raster_span.h"
#include "platform/d3d9/raster_triangle.h"

namespace raster::detail {

// Draws the covered pixels of rows [rowBegin, rowEnd) of one or two triangles, row by row, the
// first triangle's span of a row before the second's. Where the second triangle's span
// continues the first's exactly (the two halves of a quad), both are shaded as one span.
void FillRows(const Triangle* const* tris, int count, const Shading& shading, const Surface& target,
              int32_t rowBegin, int32_t rowEnd, SpanFunction shade);

}  // namespace raster::detail
