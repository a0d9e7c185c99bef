// Fills the rows of one triangle that a worker owns.
#pragma once

#include "platform/d3d9/raster_span.h"
#include "platform/d3d9/raster_triangle.h"

namespace raster::detail {

// Draws the covered pixels of rows [rowBegin, rowEnd) of the triangle into the target.
void FillRows(const Triangle& tri, const Shading& shading, const Surface& target, int32_t rowBegin,
              int32_t rowEnd, SpanFunction shade);

}  // namespace raster::detail
