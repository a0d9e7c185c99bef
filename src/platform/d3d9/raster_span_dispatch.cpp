#include "platform/d3d9/raster_span.h"

namespace raster::detail {

SpanFunction BestSpanFunction() { return ShadeSpanScalar; }

}  // namespace raster::detail
