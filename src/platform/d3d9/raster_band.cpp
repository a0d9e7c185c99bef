#include "platform/d3d9/raster_batch.h"
#include "platform/d3d9/raster_fill.h"

namespace raster::detail {
namespace {

// The first band at or after `band` that belongs to worker `w` of `n`.
int32_t OwnBand(int32_t band, int32_t w, int32_t n) { return band + ((w - band % n) + n) % n; }

}  // namespace

void DrawBatchBands(const Batch& batch, unsigned worker, unsigned workers, SpanFunction shade) {
  const int32_t n = static_cast<int32_t>(workers), w = static_cast<int32_t>(worker);
  for (const DrawCall& call : batch.calls) {
    const TriangleRecord* records = batch.triangles.data() + call.firstTriangle;
    // Triangles go in consecutive pairs, the two halves of a quad in strips and tile lists.
    for (uint32_t i = 0; i < call.triangleCount; i += 2) {
      uint32_t pairEnd = std::min(i + 2, call.triangleCount);
      Triangle setup[2];
      const Triangle* tris[2];
      int count = 0;
      int32_t rowBegin = INT32_MAX, rowEnd = INT32_MIN;
      for (uint32_t k = i; k < pairEnd; ++k) {
        const TriangleRecord& r = records[k];
        if (OwnBand(r.rowBegin / kBandRows, w, n) > (r.rowEnd - 1) / kBandRows) continue;
        if (!SetupTriangle(r.v[0], r.v[1], r.v[2], call.target.width, call.target.height,
                           call.shading.texture.width, call.shading.texture.height,
                           &setup[count])) {
          continue;
        }
        tris[count] = &setup[count];
        ++count;
        rowBegin = std::min(rowBegin, setup[count - 1].yBegin);
        rowEnd = std::max(rowEnd, setup[count - 1].yEnd);
      }
      if (!count) continue;
      for (int32_t band = OwnBand(rowBegin / kBandRows, w, n); band * kBandRows < rowEnd;
           band += n) {
        FillRows(tris, count, call.shading, call.target, band * kBandRows, (band + 1) * kBandRows,
                 shade);
      }
    }
  }
}

}  // namespace raster::detail
