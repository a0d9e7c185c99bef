// The pixels of one 32-bit surface, whether a texture level, a render target or the back buffer:
// rows top-down, bytes B, G, R, A, `pitch` bytes apart, zero-filled when made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9.h"
#include "platform/d3d9/device_context.h"

namespace d3d9 {

// A copy into the back buffer kept aside so that the presenter can scale it on the GPU.
struct DeferredStretch {
  std::vector<uint32_t> pixels;  // the source rectangle, tightly packed
  raster::Surface source;        // over `pixels`
  RECT dest;
  D3DTEXTUREFILTERTYPE filter;
};

class SurfaceMemory {
 public:
  explicit SurfaceMemory(std::shared_ptr<DeviceContext> context);
  ~SurfaceMemory();
  SurfaceMemory(const SurfaceMemory&) = delete;
  SurfaceMemory& operator=(const SurfaceMemory&) = delete;

  // `enlarge`: the test device's powers of two and padded rows. E_OUTOFMEMORY on failure.
  HRESULT Allocate(UINT width, UINT height, bool enlarge);

  // Waits for queued draws, then hands out the rectangle (null: everything).
  HRESULT Lock(const RECT* rect, D3DLOCKED_RECT* locked);
  HRESULT Unlock();
  bool locked() const { return locked_; }

  const raster::Surface& pixels() const { return pixels_; }
  DeviceContext& context() { return *context_; }

  // Counts every change of the contents, so that a presenter sees whether anything is new.
  uint64_t version() const { return version_; }
  void MarkWritten() { ++version_; }

  // Copies kept aside for the presenter; anything else that touches the pixels applies them
  // first (ApplyDeferred) or drops them when it overwrites everything.
  const std::vector<DeferredStretch>& deferred() const { return deferred_; }
  void ApplyDeferred();
  // Keeps a copy of `width` x `height` pixels aside, its pixels to be written by the caller.
  // A copy over everything hides the older ones.
  DeferredStretch& AddDeferred(int32_t width, int32_t height, bool coversEverything);
  // Forgets the copies; their memory serves the next ones, so that a copy every frame does not
  // allocate every frame.
  // Waits until the copies are written (see SetDeferredMark).
  void DropDeferred();
  // The rasterizer's mark after which the copies' pixels are all written, when workers write
  // them.
  void SetDeferredMark(uint64_t mark) { deferredMark_ = mark; }
  uint64_t deferredMark() const { return deferredMark_; }

 private:
  std::shared_ptr<DeviceContext> context_;
  void* block_ = nullptr;
  raster::Surface pixels_{};
  size_t bytes_ = 0;
  bool locked_ = false;
  uint64_t version_ = 0;
  std::vector<DeferredStretch> deferred_;
  uint64_t deferredMark_ = 0;
  std::vector<uint32_t> spare_;  // pixels of a dropped copy, reused by the next
};

// Whole surface when `rect` is null; false when the rectangle is empty or leaves the surface.
bool ResolveRect(const raster::Surface& surface, const RECT* rect, RECT* out);

}  // namespace d3d9
