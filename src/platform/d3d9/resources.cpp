/*
 * Implements the device's pixel-holding objects. Surface9 and Texture9 each own a SurfaceMemory
 * and pass locking on to it after checking their own rules. Create allocates that memory and hands
 * out the object with the single reference RefCounted starts with. A render-target surface keeps
 * the context's resetBlockers count raised for as long as it lives.
 */
#include "platform/d3d9/resources.h"

namespace d3d9 {

Surface9::Surface9(const std::shared_ptr<DeviceContext>& context, SurfaceRole role,
                   D3DFORMAT format, D3DPOOL pool, bool lockable)
    : memory_(context), role_(role), format_(format), pool_(pool), lockable_(lockable) {
  // Only RenderTarget counts here, not BackBuffer; the destructor tests the same condition, so the
  // count stays balanced because role_ is never changed.
  if (role_ == SurfaceRole::RenderTarget) ++memory_.context().resetBlockers;
}

Surface9::~Surface9() {
  if (role_ == SurfaceRole::RenderTarget) --memory_.context().resetBlockers;
}

HRESULT Surface9::Create(const std::shared_ptr<DeviceContext>& context, SurfaceRole role,
                         UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, bool lockable,
                         Surface9** surface) {
  auto* made = new Surface9(context, role, format, pool, lockable);
  const HRESULT hr = made->memory_.Allocate(width, height, false);
  if (FAILED(hr)) {
    // Release drops the only reference, which deletes the object and undoes any resetBlockers
    // increment; *surface is left untouched on failure.
    made->Release();
    return hr;
  }
  *surface = made;
  return S_OK;
}

HRESULT Surface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  // Only a lockable surface with zero flags can be locked; any flag bit is refused.
  if (!lockable_ || flags != 0) return D3DERR_INVALIDCALL;
  return memory_.Lock(rect, locked);
}

HRESULT Surface9::UnlockRect() { return memory_.Unlock(); }

HRESULT Texture9::Create(const std::shared_ptr<DeviceContext>& context, UINT width, UINT height,
                         Texture9** texture) {
  auto* made = new Texture9(context);
  // With enlargeTextures the level grows to powers of two, so 100 x 30 becomes 128 x 32.
  const HRESULT hr = made->level_.Allocate(width, height, context->options.enlargeTextures);
  if (FAILED(hr)) {
    made->Release();
    return hr;
  }
  *texture = made;
  return S_OK;
}

HRESULT Texture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level != 0 || !desc) return D3DERR_INVALIDCALL;
  // The description reports the allocated, possibly enlarged, size rather than the size asked for.
  const raster::Surface& pixels = level_.pixels();
  *desc = D3DSURFACE_DESC{D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0, static_cast<UINT>(pixels.width),
                          static_cast<UINT>(pixels.height)};
  return S_OK;
}

HRESULT Texture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  // A texture here has only level 0; any other level is refused.
  if (level != 0 || flags != 0) return D3DERR_INVALIDCALL;
  return level_.Lock(rect, locked);
}

HRESULT Texture9::UnlockRect(UINT level) {
  if (level != 0) return D3DERR_INVALIDCALL;
  return level_.Unlock();
}

Surface9* AsSurface(IDirect3DSurface9* surface) { return dynamic_cast<Surface9*>(surface); }

Texture9* AsTexture(IDirect3DBaseTexture9* texture) { return dynamic_cast<Texture9*>(texture); }

}  // namespace d3d9
