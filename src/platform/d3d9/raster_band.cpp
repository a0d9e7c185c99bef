#include <algorithm>

#include "platform/d3d9/raster_batch.h"
#include "platform/d3d9/raster_fill.h"

namespace raster::detail {
namespace {

// The first band at or after `band` that belongs to worker `w` of `n`.
int32_t OwnBand(int32_t band, int32_t w, int32_t n) { return band + ((w - band % n) + n) % n; }

}  // namespace

int32_t BandRows(int32_t height, unsigned workers) {
  if (workers <= 1) return height;
  int32_t perWorker = static_cast<int32_t>(
      std::max<int64_t>(1, (height + kBandRowsWanted * workers / 2) / (kBandRowsWanted * workers)));
  int64_t bands = static_cast<int64_t>(perWorker) * workers;
  return static_cast<int32_t>((height + bands - 1) / bands);
}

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
        if (OwnBand(r.rowBegin / call.bandRows, w, n) > (r.rowEnd - 1) / call.bandRows) continue;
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
      for (int32_t band = OwnBand(rowBegin / call.bandRows, w, n); band * call.bandRows < rowEnd;
           band += n) {
        FillRows(tris, count, call.shading, call.target, band * call.bandRows,
                 (band + 1) * call.bandRows, shade);
      }
    }
  }
}

}  // namespace raster::detail
