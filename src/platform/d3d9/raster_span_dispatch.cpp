/*
 * Selects the AVX2 span shader when the running processor supports AVX2, and the SSE2 one
 * otherwise.
 */
#include "platform/d3d9/raster_span.h"

namespace raster::detail {

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

SpanFunction BestSpanFunction() { return HasAvx2() ? ShadeSpanAvx2 : ShadeSpanSse2; }

}  // namespace raster::detail
