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

struct DrawCall {
  Surface target;
  Shading shading;
  int32_t bandRows;
  uint32_t firstTriangle, triangleCount;
};

// One or two consecutive triangles of a call, drawn together (the two halves of a quad in
// strips and tile lists).
struct Pair {
  uint32_t call, first, count;
};

struct Batch {
  explicit Batch(unsigned workers) : work(workers) {}
  std::vector<DrawCall> calls;
  std::vector<TriangleRecord> triangles;
  std::vector<std::vector<Pair>> work;  // per worker: the pairs touching its bands, in order
  std::atomic<unsigned> workersLeft{0};
  void Clear() {
    calls.clear();
    triangles.clear();
    for (auto& w : work) w.clear();
  }
  // Appends the call, whose triangles are the last ones added, to the work of each worker
  // owning rows it may touch.
  void AddCall(const DrawCall& call);
};

// Draws the rows of the batch's work for `worker` of `workers` that this worker owns.
void DrawBatchBands(const Batch& batch, unsigned worker, SpanFunction shade);

}  // namespace raster::detail
