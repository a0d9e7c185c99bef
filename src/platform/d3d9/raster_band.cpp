#include "platform/d3d9/raster_batch.h"
#include "platform/d3d9/raster_fill.h"

namespace raster::detail {

void DrawBatchBands(const Batch& batch, unsigned worker, unsigned workers, SpanFunction shade) {
  const int32_t n = static_cast<int32_t>(workers), w = static_cast<int32_t>(worker);
  for (const DrawCall& call : batch.calls) {
    const TriangleRecord* tri = batch.triangles.data() + call.firstTriangle;
    for (uint32_t i = 0; i < call.triangleCount; ++i, ++tri) {
      int32_t firstBand = tri->rowBegin / kBandRows, lastBand = (tri->rowEnd - 1) / kBandRows;
      int32_t band = firstBand + ((w - firstBand % n) + n) % n;  // the first band of ours
      if (band > lastBand) continue;
      Triangle setup;
      if (!SetupTriangle(tri->v[0], tri->v[1], tri->v[2], call.target.width, call.target.height,
                         call.shading.texture.width, call.shading.texture.height, &setup)) {
        continue;
      }
      for (; band <= lastBand; band += n) {
        FillRows(setup, call.shading, call.target, band * kBandRows, (band + 1) * kBandRows, shade);
      }
    }
  }
}

}  // namespace raster::detail
