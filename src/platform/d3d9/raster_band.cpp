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

void Batch::AddCall(const DrawCall& call) {
  const int64_t n = static_cast<int64_t>(work.size());
  uint32_t index = static_cast<uint32_t>(calls.size());
  calls.push_back(call);
  for (uint32_t i = 0; i < call.triangleCount; i += 2) {
    Pair pair{index, call.firstTriangle + i, std::min(2u, call.triangleCount - i)};
    int32_t rowBegin = triangles[pair.first].rowBegin, rowEnd = triangles[pair.first].rowEnd;
    if (pair.count == 2) {
      rowBegin = std::min(rowBegin, triangles[pair.first + 1].rowBegin);
      rowEnd = std::max(rowEnd, triangles[pair.first + 1].rowEnd);
    }
    int64_t firstBand = rowBegin / call.bandRows, lastBand = (rowEnd - 1) / call.bandRows;
    for (int64_t band = firstBand; band <= lastBand && band < firstBand + n; ++band) {
      work[band % n].push_back(pair);
    }
  }
}

void DrawBatchBands(const Batch& batch, unsigned worker, SpanFunction shade) {
  const int32_t n = static_cast<int32_t>(batch.work.size()), w = static_cast<int32_t>(worker);
  for (const Pair& pair : batch.work[worker]) {
    const DrawCall& call = batch.calls[pair.call];
    Triangle setup[2];
    const Triangle* tris[2];
    int count = 0;
    int32_t rowBegin = INT32_MAX, rowEnd = INT32_MIN;
    // Every worker takes the reference from the whole pair, so that all agree on it.
    const Vertex* corners[6];
    for (uint32_t k = 0; k < pair.count * 3; ++k) {
      corners[k] = &batch.triangles[pair.first + k / 3].v[k % 3];
    }
    RefPixel ref = ReferencePixel(corners, static_cast<int>(pair.count * 3), call.target.width,
                                  call.target.height);
    for (uint32_t k = pair.first; k < pair.first + pair.count; ++k) {
      const TriangleRecord& r = batch.triangles[k];
      if (OwnBand(r.rowBegin / call.bandRows, w, n) > (r.rowEnd - 1) / call.bandRows) continue;
      if (!SetupTriangle(r.v[0], r.v[1], r.v[2], call.target.width, call.target.height,
                         call.shading.texture.width, call.shading.texture.height, ref,
                         &setup[count])) {
        continue;
      }
      rowBegin = std::min(rowBegin, setup[count].yBegin);
      rowEnd = std::max(rowEnd, setup[count].yEnd);
      tris[count] = &setup[count];
      ++count;
    }
    if (!count) continue;
    for (int32_t band = OwnBand(rowBegin / call.bandRows, w, n); band * call.bandRows < rowEnd;
         band += n) {
      FillRows(tris, count, call.shading, call.target, band * call.bandRows,
               (band + 1) * call.bandRows, shade);
    }
  }
}

}  // namespace raster::detail
