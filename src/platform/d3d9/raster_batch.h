// Draw calls as the workers see them: copied vertices and state, grouped into batches that
// pass through every worker in submission order.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/d3d9/raster.h"
#include "platform/d3d9/raster_span.h"

namespace raster::detail {

// Rows are dealt to the workers in bands of this height, band b to worker b % workers.
constexpr int32_t kBandRows = 32;

struct TriangleRecord {
  Vertex v[3];
  int32_t rowBegin, rowEnd;  // a superset of the rows the triangle covers, within the target
};

struct DrawCall {
  Surface target;
  Shading shading;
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
