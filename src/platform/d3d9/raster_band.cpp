/*
 * Splits a batch's work across workers by bands of rows. BandRows picks the band height, and
 * OwnRows::Prepare turns it into per-row tables of the next owned row and each band's end.
 * DrawBatchBands then applies every call only to the rows this worker owns. Triangle calls go in
 * pairs: DrawTriangles skips pairs that lie wholly outside the worker's rows, and DrawPair sets up
 * the triangles that touch them and hands each owned band to FillRows. Prepare must run for a
 * call's target height before NextFrom or BandEnd are read.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/d3d9/raster_batch.h"
#include "platform/d3d9/raster_fill.h"

namespace raster::detail {
// Rounds height / (kBandRowsWanted * workers) to the nearest whole count of bands per worker, at
// least one, then splits the height into that many bands for every worker, rounding up. For
// example, height 600 with 4 workers gives (600 + 60) / 120 = 5 bands each, so 20 bands of 30
// rows.
int32_t BandRows(int32_t height, unsigned workers) {
  // A single worker owns the whole target as one band.
  if (workers <= 1) return height;
  int32_t perWorker = static_cast<int32_t>(
      std::max<int64_t>(1, (height + kBandRowsWanted * workers / 2) / (kBandRowsWanted * workers)));
  int64_t bands = static_cast<int64_t>(perWorker) * workers;
  return static_cast<int32_t>((height + bands - 1) / bands);
}

void OwnRows::Prepare(int32_t height) {
  if (height == height_) return;
  height_ = height;
  const int32_t bandRows = BandRows(height, workers_);
  // The extra entry makes NextFrom(height) return height, which ends the band loops when the last
  // band reaches the bottom.
  next_.assign(static_cast<size_t>(height) + 1, height);
  bandEnd_.resize(static_cast<size_t>(height));
  int32_t next = height;
  // Walking upward carries the nearest owned row at or below each row, so rows after the worker's
  // last band keep height.
  for (int32_t row = height - 1; row >= 0; --row) {
    const int32_t band = row / bandRows;
    bandEnd_[row] = std::min(height, (band + 1) * bandRows);
    // Band b belongs to worker b % workers.
    if (static_cast<unsigned>(band) % workers_ == worker_) next = row;
    next_[row] = next;
  }
}

namespace {

// Whether the worker owns any of the rows [begin, end).
bool OwnsAny(const OwnRows& own, int32_t begin, int32_t end) { return own.NextFrom(begin) < end; }

// Draws one or two consecutive triangles of a call on the worker's rows.
void DrawPair(const Batch& batch, const DrawCall& call, uint32_t first, uint32_t pairCount,
              const OwnRows& own, SpanFunction shade) {
  Triangle setup[2];
  const Triangle* tris[2];
  int count = 0;
  int32_t rowBegin = INT32_MAX, rowEnd = INT32_MIN;
  // Every worker takes the reference from the whole pair, so that all agree on it.
  const Vertex* corners[6] = {};
  // All six corners are gathered when there are two triangles, and three when there is one.
  for (uint32_t k = 0; k < pairCount * 3; ++k) {
    corners[k] = &batch.triangles[first + k / 3].v[k % 3];
  }
  RefPixel ref = ReferencePixel(corners, static_cast<int>(pairCount * 3), call.target.width,
                                call.target.height);
  for (uint32_t k = first; k < first + pairCount; ++k) {
    const TriangleRecord& r = batch.triangles[k];
    // Triangles that miss the worker's rows are never set up, and count advances only for kept
    // ones, so setup and tris stay packed.
    if (!OwnsAny(own, r.rowBegin, r.rowEnd)) continue;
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
  // BandEnd jumps past the current band and NextFrom skips other workers' bands. Each FillRows
  // call gets one whole owned band.
  for (int32_t y = own.NextFrom(rowBegin); y < rowEnd; y = own.NextFrom(own.BandEnd(y))) {
    FillRows(tris, count, call.shading, call.target, y, own.BandEnd(y), shade);
  }
}

void DrawTriangles(const Batch& batch, const DrawCall& call, const OwnRows& own,
                   SpanFunction shade) {
  for (uint32_t i = 0; i < call.triangleCount; i += 2) {
    const uint32_t first = call.firstTriangle + i, count = std::min(2u, call.triangleCount - i);
    // The pair's combined row range decides, before any setup, whether this worker draws it at
    // all.
    int32_t rowBegin = batch.triangles[first].rowBegin, rowEnd = batch.triangles[first].rowEnd;
    if (count == 2) {
      rowBegin = std::min(rowBegin, batch.triangles[first + 1].rowBegin);
      rowEnd = std::max(rowEnd, batch.triangles[first + 1].rowEnd);
    }
    if (OwnsAny(own, rowBegin, rowEnd)) DrawPair(batch, call, first, count, own, shade);
  }
}

// Calls `row` for each row of [begin, end) of the call's target that the worker owns.
template <class RowFunction>
void ForOwnRows(const OwnRows& own, int32_t begin, int32_t end, RowFunction row) {
  for (int32_t y = own.NextFrom(begin); y < end; y = own.NextFrom(own.BandEnd(y))) {
    // Clipped to end, since a band can reach past the requested range.
    const int32_t last = std::min(end, own.BandEnd(y));
    for (int32_t r = y; r < last; ++r) row(r);
  }
}

uint8_t* Row(const Surface& surface, int32_t y) {
  return surface.bits + static_cast<ptrdiff_t>(y) * surface.pitch;
}

}  // namespace

void DrawBatchBands(const Batch& batch, OwnRows& own, SpanFunction shade) {
  for (const DrawCall& call : batch.calls) {
    // Rebuilds the tables only when this target's height differs from the previous call's.
    own.Prepare(call.target.height);
    switch (call.kind) {
      case CallKind::Triangles:
        DrawTriangles(batch, call, own, shade);
        break;
      case CallKind::Fill:
        ForOwnRows(own, 0, call.target.height, [&](int32_t y) {
          std::fill_n(reinterpret_cast<uint32_t*>(Row(call.target, y)), call.target.width,
                      call.fillColor);
        });
        break;
      case CallKind::Copy:
        ForOwnRows(own, call.copyTop, call.copyTop + call.copyTo.height, [&](int32_t y) {
          // The destination row is counted from copyTop. The source starts copyLeft pixels in, at
          // 4 bytes a pixel, and the width is taken in the same units.
          std::memcpy(Row(call.copyTo, y - call.copyTop), Row(call.target, y) + call.copyLeft * 4,
                      static_cast<size_t>(call.copyTo.width) * 4);
        });
        break;
    }
  }
}

}  // namespace raster::detail
