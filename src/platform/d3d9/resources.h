// The device's objects that hold pixels: surfaces (render targets, the back buffer, off-screen
// plain surfaces) and textures of one level. Both keep their pixels in a SurfaceMemory.
#pragma once

#include <memory>

#include "platform/d3d9.h"
#include "platform/d3d9/ref_counted.h"
#include "platform/d3d9/surface_memory.h"

namespace d3d9 {

enum class SurfaceRole : uint8_t { RenderTarget, BackBuffer, OffscreenPlain };

class Surface9 final : public RefCounted<IDirect3DSurface9> {
 public:
  static HRESULT Create(const std::shared_ptr<DeviceContext>& context, SurfaceRole role, UINT width,
                        UINT height, D3DFORMAT format, D3DPOOL pool, bool lockable,
                        Surface9** surface);

  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  SurfaceMemory& memory() { return memory_; }
  SurfaceRole role() const { return role_; }
  D3DFORMAT format() const { return format_; }
  D3DPOOL pool() const { return pool_; }
  bool IsRenderTarget() const { return role_ != SurfaceRole::OffscreenPlain; }

 private:
  Surface9(const std::shared_ptr<DeviceContext>& context, SurfaceRole role, D3DFORMAT format,
           D3DPOOL pool, bool lockable);
  ~Surface9() override;

  SurfaceMemory memory_;
  SurfaceRole role_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  bool lockable_;
};

class Texture9 final : public RefCounted<IDirect3DTexture9> {
 public:
  // One level of A8R8G8B8 in the managed pool; the caller has checked the arguments.
  static HRESULT Create(const std::shared_ptr<DeviceContext>& context, UINT width, UINT height,
                        Texture9** texture);

  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  SurfaceMemory& level() { return level_; }

 private:
  explicit Texture9(const std::shared_ptr<DeviceContext>& context) : level_(context) {}
  ~Texture9() override = default;

  SurfaceMemory level_;
};

// The device's own objects behind the interfaces; null for anything else (a test double's).
Surface9* AsSurface(IDirect3DSurface9* surface);
Texture9* AsTexture(IDirect3DBaseTexture9* texture);

}  // namespace d3d9
