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
constexpr int32_t kBandRowsWanted = 24;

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

struct Batch {
  std::vector<DrawCall> calls;
  std::vector<TriangleRecord> triangles;
  std::atomic<unsigned> workersLeft{0};
  void Clear() {
    calls.clear();
    triangles.clear();
  }
};

// Draws the rows of every triangle of the batch that belong to `worker` of `workers`.
void DrawBatchBands(const Batch& batch, unsigned worker, unsigned workers, SpanFunction shade);

}  // namespace raster::detail
