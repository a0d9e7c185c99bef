#include <algorithm>
#include <cstddef>
#include <cstring>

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

namespace {

// Draws one or two consecutive triangles of a call on the rows of `w` of `n` workers.
void DrawPair(const Batch& batch, const DrawCall& call, uint32_t first, uint32_t pairCount,
              int32_t w, int32_t n, SpanFunction shade) {
  Triangle setup[2];
  const Triangle* tris[2];
  int count = 0;
  int32_t rowBegin = INT32_MAX, rowEnd = INT32_MIN;
  // Every worker takes the reference from the whole pair, so that all agree on it.
  const Vertex* corners[6] = {};
  for (uint32_t k = 0; k < pairCount * 3; ++k)
    corners[k] = &batch.triangles[first + k / 3].v[k % 3];
  RefPixel ref = ReferencePixel(corners, static_cast<int>(pairCount * 3), call.target.width,
                                call.target.height);
  for (uint32_t k = first; k < first + pairCount; ++k) {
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
  if (!count) return;
  for (int32_t band = OwnBand(rowBegin / call.bandRows, w, n); band * call.bandRows < rowEnd;
       band += n) {
    FillRows(tris, count, call.shading, call.target, band * call.bandRows,
             (band + 1) * call.bandRows, shade);
  }
}

void DrawTriangles(const Batch& batch, const DrawCall& call, int32_t w, int32_t n,
                   SpanFunction shade) {
  for (uint32_t i = 0; i < call.triangleCount; i += 2) {
    const uint32_t first = call.firstTriangle + i, count = std::min(2u, call.triangleCount - i);
    int32_t rowBegin = batch.triangles[first].rowBegin, rowEnd = batch.triangles[first].rowEnd;
    if (count == 2) {
      rowBegin = std::min(rowBegin, batch.triangles[first + 1].rowBegin);
      rowEnd = std::max(rowEnd, batch.triangles[first + 1].rowEnd);
    }
    if (OwnBand(rowBegin / call.bandRows, w, n) > (rowEnd - 1) / call.bandRows) continue;
    DrawPair(batch, call, first, count, w, n, shade);
  }
}

// Calls `row` for each row of [begin, end) of the call's target that `w` of `n` owns.
template <class RowFunction>
void ForOwnRows(const DrawCall& call, int32_t begin, int32_t end, int32_t w, int32_t n,
                RowFunction row) {
  for (int32_t band = OwnBand(begin / call.bandRows, w, n); band * call.bandRows < end; band += n) {
    const int32_t last = std::min(end, (band + 1) * call.bandRows);
    for (int32_t y = std::max(begin, band * call.bandRows); y < last; ++y) row(y);
  }
}

uint8_t* Row(const Surface& surface, int32_t y) {
  return surface.bits + static_cast<ptrdiff_t>(y) * surface.pitch;
}

}  // namespace

void DrawBatchBands(const Batch& batch, unsigned worker, unsigned workers, SpanFunction shade) {
  const int32_t n = static_cast<int32_t>(workers), w = static_cast<int32_t>(worker);
  for (const DrawCall& call : batch.calls) {
    switch (call.kind) {
      case CallKind::Triangles:
        DrawTriangles(batch, call, w, n, shade);
        break;
      case CallKind::Fill:
        ForOwnRows(call, 0, call.target.height, w, n, [&](int32_t y) {
          std::fill_n(reinterpret_cast<uint32_t*>(Row(call.target, y)), call.target.width,
                      call.fillColor);
        });
        break;
      case CallKind::Copy:
        ForOwnRows(call, call.copyTop, call.copyTop + call.copyTo.height, w, n, [&](int32_t y) {
          std::memcpy(Row(call.copyTo, y - call.copyTop), Row(call.target, y) + call.copyLeft * 4,
                      static_cast<size_t>(call.copyTo.width) * 4);
        });
        break;
    }
  }
}

}  // namespace raster::detail
