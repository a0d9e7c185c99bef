// Draw calls as the workers see them: copied vertices and state, grouped into batches that
// pass through every worker in submission order.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/d3d9/raster.h"
#include "platform/d3d9/raster_span.h"

namespace raster::detail {

// Rows are dealt to the workers in bands, band b to worker b % workers: about this many rows
// each, as many bands for every worker. Short bands spread a crowded part of the target over
// all workers; long ones spare setting up a triangle in several workers.
constexpr int32_t kBandRowsWanted = 30;

// The band height for a target of `height` rows shared by `workers`.
int32_t BandRows(int32_t height, unsigned workers);

struct TriangleRecord {
  Vertex v[3];
  int32_t rowBegin, rowEnd;  // a superset of the rows the triangle covers, within the target
};

// What one call does to the rows of `target`: every worker applies it to the rows it owns.
enum class CallKind : uint8_t { Triangles, Fill, Copy };

struct DrawCall {
  CallKind kind;
  Surface target;  // a copy's source: its rows are read in the order they were drawn
  Shading shading;
  // Triangles: consecutive triangles are drawn in pairs (the two halves of a quad in strips
  // and tile lists), pairs counted from the first.
  uint32_t firstTriangle, triangleCount;
  uint32_t fillColor;
  Surface copyTo;  // receives the rectangle at (copyLeft, copyTop) of the target
  int32_t copyLeft, copyTop;
};

struct Batch {
  std::vector<DrawCall> calls;
  std::vector<TriangleRecord> triangles;
  std::atomic<unsigned> workersLeft{0};
  void Clear() {
    calls.clear();
    triangles.clear();
  }
};

// The rows one worker owns in targets of one height, looked up instead of divided out for
// every triangle. Kept by the worker and made again when a target of another height comes.
class OwnRows {
 public:
  OwnRows(unsigned worker, unsigned workers) : worker_(worker), workers_(workers) {}
  void Prepare(int32_t height);
  // The first row at or after `row` (at most the height) that the worker owns; the height when
  // there is none.
  int32_t NextFrom(int32_t row) const { return next_[row]; }
  // The end of the band holding `row`.
  int32_t BandEnd(int32_t row) const { return bandEnd_[row]; }

 private:
  const unsigned worker_, workers_;
  int32_t height_ = -1;
  std::vector<int32_t> next_, bandEnd_;
};

// Applies the batch's calls, in order, to the rows `own` says are the worker's.
void DrawBatchBands(const Batch& batch, OwnRows& own, SpanFunction shade);

}  // namespace raster::detail
