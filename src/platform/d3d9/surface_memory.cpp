/*
 * Owns the aligned, zero-filled block behind one surface and keeps the device's bytesInUse tally
 * in step with it. Lock, ApplyDeferred and the destructor flush the shared rasterizer before
 * touching the pixels, so no queued draw works on them at the same time. Deferred copies stay in
 * tightly packed buffers until something needs the real pixels. They are then stretched in, or
 * dropped when a full overwrite hides them, and their largest buffer is kept in spare_ for the
 * next copy.
 */
#include "platform/d3d9/surface_memory.h"

#include <bit>
#include <cstdlib>
#include <utility>

#include "platform/d3d9/stretch.h"

namespace d3d9 {
namespace {

constexpr size_t kAlignment = 64;
// The test device pads every row by this much, so that code assuming width × 4 shows.
constexpr uint32_t kTestRowPadding = 48;
// Copies kept aside for the presenter before they are applied in software after all.
constexpr size_t kMaxDeferredCopies = 8;

}  // namespace

SurfaceMemory::SurfaceMemory(std::shared_ptr<DeviceContext> context)
    : context_(std::move(context)) {}

SurfaceMemory::~SurfaceMemory() {
  // Memory that was never allocated, or failed to allocate, has nothing to free or subtract.
  if (!pixels_.bits) return;
  context_->rasterizer.Flush();  // a queued draw may still read or write these pixels
  std::free(block_);
  context_->bytesInUse -= bytes_;
}

HRESULT SurfaceMemory::Allocate(UINT width, UINT height, bool enlarge) {
  uint32_t w = width, h = height, pitch = width * 4;
  if (enlarge) {
    w = std::bit_ceil(width);
    h = std::bit_ceil(height);
    pitch = w * 4 + kTestRowPadding;
  }
  // Rounds up to a multiple of 64. A 100 x 30 surface without enlarging has pitch 400 and 12000
  // bytes, which becomes 12032.
  const size_t bytes = (static_cast<size_t>(pitch) * h + kAlignment - 1) / kAlignment * kAlignment;
  const size_t limit = context_->options.memoryLimit;
  // The budget counts only the rounded size, not the extra kAlignment bytes of the block.
  if (limit != 0 && context_->bytesInUse + bytes > limit) return E_OUTOFMEMORY;
  // calloc: large blocks come as fresh zero pages that cost nothing until written.
  block_ = std::calloc(bytes + kAlignment, 1);
  if (!block_) return E_OUTOFMEMORY;
  // block_ is kept unchanged so free gets the pointer calloc returned.
  const uintptr_t start =
      (reinterpret_cast<uintptr_t>(block_) + kAlignment - 1) & ~(kAlignment - 1);
  pixels_ = raster::Surface{reinterpret_cast<uint8_t*>(start), static_cast<int32_t>(w),
                            static_cast<int32_t>(h), static_cast<int32_t>(pitch)};
  bytes_ = bytes;
  context_->bytesInUse += bytes;
  return S_OK;
}

HRESULT SurfaceMemory::Lock(const RECT* rect, D3DLOCKED_RECT* locked) {
  RECT area;
  // A second Lock before Unlock fails, as does a rectangle that is empty or leaves the surface.
  if (!locked || locked_ || !ResolveRect(pixels_, rect, &area)) return D3DERR_INVALIDCALL;
  ApplyDeferred();
  // ApplyDeferred flushes only when copies are pending; this flush covers the case where none are.
  context_->rasterizer.Flush();
  locked->Pitch = pixels_.pitch;
  locked->pBits = pixels_.bits + static_cast<ptrdiff_t>(area.top) * pixels_.pitch + area.left * 4;
  locked_ = true;
  return S_OK;
}

HRESULT SurfaceMemory::Unlock() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  // Unlock counts as a change whether or not the caller wrote anything.
  MarkWritten();
  return S_OK;
}

void SurfaceMemory::ApplyDeferred() {
  if (deferred_.empty()) return;
  context_->rasterizer.Flush();
  for (const DeferredStretch& copy : deferred_) {
    // Each copy's whole packed buffer is the source; copy.dest gives where it lands and its scale.
    const RECT whole{0, 0, copy.source.width, copy.source.height};
    StretchPixels(copy.source, whole, pixels_, copy.dest, copy.filter);
  }
  DropDeferred();
  MarkWritten();
}

DeferredStretch& SurfaceMemory::AddDeferred(int32_t width, int32_t height, bool coversEverything) {
  if (coversEverything) {
    // A copy over everything hides the older pending ones, so they are discarded without being
    // applied.
    DropDeferred();
  } else if (deferred_.size() >= kMaxDeferredCopies) {
    // Once eight copies are pending they are applied before another is added, which bounds the
    // list.
    ApplyDeferred();
  }
  DeferredStretch& copy = deferred_.emplace_back();
  // Reuses the kept buffer, so resize allocates only when its capacity is too small. 640 x 480
  // needs 307200 elements.
  copy.pixels = std::move(spare_);
  copy.pixels.resize(static_cast<size_t>(width) * height);
  copy.source =
      raster::Surface{reinterpret_cast<uint8_t*>(copy.pixels.data()), width, height, width * 4};
  return copy;
}

void SurfaceMemory::DropDeferred() {
  // Waits until workers have finished writing the copies' pixels before their buffers are moved or
  // freed.
  if (!deferred_.empty()) context_->rasterizer.WaitFor(deferredMark_);
  for (DeferredStretch& copy : deferred_) {
    // Only the largest buffer is kept; the rest are freed by clear.
    if (copy.pixels.capacity() > spare_.capacity()) spare_ = std::move(copy.pixels);
  }
  deferred_.clear();
}

bool ResolveRect(const raster::Surface& surface, const RECT* rect, RECT* out) {
  if (!rect) {
    *out = RECT{0, 0, surface.width, surface.height};
    return true;
  }
  // right and bottom are exclusive, so {0, 0, width, height} is accepted and a zero-width
  // rectangle is refused.
  if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
      rect->right > surface.width || rect->bottom > surface.height) {
    return false;
  }
  *out = *rect;
  return true;
}

}  // namespace d3d9
