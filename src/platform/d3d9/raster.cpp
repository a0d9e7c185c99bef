/*
 * Queues draws, fills and copies as calls in batches that a worker pool runs. Draw copies each
 * kept triangle into a TriangleRecord with the rows it may touch and merges calls of one state. A
 * batch goes to the pool when it reaches the triangle limit, at Mark or at Flush; Mark returns the
 * pool's submission count, which Done and WaitFor test against. The destructor flushes before
 * freeing the pool.
 */
#include "platform/d3d9/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/d3d9/raster_workers.h"

namespace raster {

using detail::Batch;
using detail::TriangleRecord;

namespace {

unsigned ThreadCount(unsigned requested) {
  // 0 asks for one thread per core; hardware_concurrency may report 0, which becomes 1.
  if (requested) return requested;
  unsigned cores = std::thread::hardware_concurrency();
  return cores ? cores : 1;
}

// Rows that may hold pixels of the triangle, a superset clipped to the target; false for
// NaN, coordinates the setup rejects anyway, and triangles entirely above or below.
bool RowRange(const Vertex v[3], int32_t height, int32_t* begin, int32_t* end) {
  float lo = v[0].y, hi = v[0].y;
  for (int i = 0; i < 3; ++i) {
    // Written negated so that NaN, for which every comparison is false, is rejected too.
    if (!(std::fabs(v[i].y) <= 2097152.0f)) return false;
    lo = std::min(lo, v[i].y);
    hi = std::max(hi, v[i].y);
  }
  *begin = std::max(0, static_cast<int32_t>(std::floor(lo)));
  *end = std::min(height, static_cast<int32_t>(std::floor(hi)) + 2);
  // The extra row past floor(hi) keeps the range a superset: y from 3.5 to 7.2 gives begin 3, end
  // 9, then clipped to the target's height.
  return *begin < *end;
}

bool operator==(const Surface& a, const Surface& b) {
  // Same memory and layout; the pixels are not compared.
  return a.bits == b.bits && a.width == b.width && a.height == b.height && a.pitch == b.pitch;
}

// Whether `next` draws as if its triangles were the continuation of `last`: the same pairs,
// the same target and shading.
bool Continues(const detail::DrawCall& last, const detail::DrawCall& next) {
  const detail::Shading &a = last.shading, &b = next.shading;
  // Only a Triangles call with an even count is extended, matching Draw, which cuts long calls
  // only after an even count.
  return last.kind == detail::CallKind::Triangles && last.triangleCount % 2 == 0 &&
         last.target == next.target && a.texture == b.texture && a.filter == b.filter &&
         a.alphaBlend == b.alphaBlend && a.srcBlend == b.srcBlend && a.destBlend == b.destBlend;
}

}  // namespace

struct Rasterizer::Impl {
  Impl(unsigned threads, uint32_t triangles)
      : batchTriangles(std::max<uint32_t>(2, triangles)),
        pool(ThreadCount(threads), detail::BestSpanFunction()) {}
  Batch& batch() {
    // A batch is taken from the pool at the first call queued after a submit.
    if (!current) current = pool.Acquire();
    return *current;
  }
  size_t batchTriangles;
  detail::WorkerPool pool;
  Batch* current = nullptr;

  // Adds a call of the last triangles added; a run of calls with one state becomes one call,
  // which spares the workers looking at each.
  void AddTriangles(const detail::DrawCall& call) {
    std::vector<detail::DrawCall>& calls = current->calls;
    if (!calls.empty() && Continues(calls.back(), call)) {
      calls.back().triangleCount += call.triangleCount;
    } else {
      calls.push_back(call);
    }
  }

  void SubmitCurrent() {
    // An empty batch stays current instead of being submitted.
    if (current && !current->calls.empty()) {
      pool.Submit(current);
      current = nullptr;
    }
  }
};

Rasterizer::Rasterizer(unsigned workerThreads, uint32_t batchTriangles)
    : impl_(new Impl(workerThreads, batchTriangles)) {}

Rasterizer::~Rasterizer() {
  // Flush first, so the workers finish every queued call before the pool is destroyed.
  Flush();
  delete impl_;
}

void Rasterizer::Draw(const Surface& target, const DrawState& state, Topology topology,
                      const void* vertices, uint32_t primitiveCount) {
  // A null target or vertex pointer, no size, or a pitch not a multiple of 4: nothing is queued.
  if (!target.bits || target.width <= 0 || target.height <= 0 || target.pitch % 4 || !vertices) {
    return;
  }
  detail::DrawCall call{};
  call.kind = detail::CallKind::Triangles;
  call.target = target;
  const Surface* tex = state.texture;
  // A texture with no pixels or no size is dropped and the draw goes on untextured; a texture
  // pitch not a multiple of 4 drops the whole draw.
  if (tex && tex->bits && tex->width > 0 && tex->height > 0) {
    if (tex->pitch % 4) return;
    call.shading.texture = *tex;
  }
  call.shading.filter = state.filter;
  call.shading.alphaBlend = state.alphaBlend;
  call.shading.srcBlend = state.srcBlend;
  call.shading.destBlend = state.destBlend;
  // batch() makes sure a current batch exists before the loop reads current directly.
  call.firstTriangle = static_cast<uint32_t>(impl_->batch().triangles.size());
  for (uint32_t i = 0; i < primitiveCount; ++i) {
    // A list takes vertices 3i to 3i+2, a strip i to i+2: primitive 2 starts at vertex 6 in a
    // list, at vertex 2 in a strip.
    const size_t first = topology == Topology::TriangleList ? 3 * static_cast<size_t>(i) : i;
    TriangleRecord record;
    std::memcpy(record.v, static_cast<const uint8_t*>(vertices) + first * sizeof(Vertex),
                sizeof record.v);
    // Rejected triangles are never stored, so they count toward neither the call nor the batch
    // limit.
    if (!RowRange(record.v, target.height, &record.rowBegin, &record.rowEnd)) continue;
    std::vector<TriangleRecord>& triangles = impl_->current->triangles;
    triangles.push_back(record);
    // A long call goes on in the next batch, cut between pairs of triangles, so that the
    // workers start on it early and a batch stays small.
    uint32_t count = static_cast<uint32_t>(triangles.size()) - call.firstTriangle;
    // The cut waits for an even count and never comes at the last triangle; a call odd at the
    // limit is cut one triangle later.
    if (triangles.size() >= impl_->batchTriangles && count % 2 == 0 && i + 1 < primitiveCount) {
      call.triangleCount = count;
      impl_->AddTriangles(call);
      impl_->SubmitCurrent();
      impl_->current = impl_->pool.Acquire();
      // The rest of the call starts at index 0 of the fresh batch.
      call.firstTriangle = 0;
    }
  }
  Batch& batch = *impl_->current;
  call.triangleCount = static_cast<uint32_t>(batch.triangles.size()) - call.firstTriangle;
  if (call.triangleCount) impl_->AddTriangles(call);
  // A batch at the limit is submitted now; a smaller one waits for more calls, Mark or Flush.
  if (batch.triangles.size() >= impl_->batchTriangles) impl_->SubmitCurrent();
}

void Rasterizer::Fill(const Surface& target, uint32_t color) {
  if (!target.bits || target.width <= 0 || target.height <= 0 || target.pitch % 4) return;
  detail::DrawCall call{};
  call.kind = detail::CallKind::Fill;
  call.target = target;
  call.fillColor = color;
  // Fills and copies add no triangles, so they never submit a batch by themselves.
  impl_->batch().calls.push_back(call);
}

void Rasterizer::Copy(const Surface& from, int32_t left, int32_t top, const Surface& to) {
  // Written as from.width - left, which cannot overflow with left non-negative, instead of adding
  // left and the width.
  if (!from.bits || !to.bits || left < 0 || top < 0 || to.width <= 0 || to.height <= 0 ||
      to.width > from.width - left || to.height > from.height - top) {
    return;
  }
  detail::DrawCall call{};
  call.kind = detail::CallKind::Copy;
  call.target = from;
  call.copyTo = to;
  call.copyLeft = left;
  call.copyTop = top;
  impl_->batch().calls.push_back(call);
}

uint64_t Rasterizer::Mark() {
  impl_->SubmitCurrent();
  // The mark is the pool's Submitted() count read after this submit.
  return impl_->pool.Submitted();
}

bool Rasterizer::Done(uint64_t mark) { return impl_->pool.Drawn(mark); }

void Rasterizer::WaitFor(uint64_t mark) { impl_->pool.WaitDrawn(mark); }

void Rasterizer::Flush() {
  impl_->SubmitCurrent();
  impl_->pool.Wait();
}

}  // namespace raster
