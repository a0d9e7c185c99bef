/*
 * Owns one Direct3D texture. Create allocates it and records the level's allocated size, and
 * Release drops it. Lock and Unlock bracket every access to the texels. SavePng saves through a
 * Bitmap copy, and CaptureScreen fills the texture from the render target. A failed creation, lock
 * or capture step is fatal.
 */
#include "graphics/texture_object.h"

#include "graphics/bitmap.h"
#include "graphics/texture_texels.h"
#include "host/fatal.h"
#include "window/device_state.h"
#include "window/frame.h"
#include "window/window_state.h"

namespace {

[[noreturn]] void ReportCreateFailure(HRESULT result) {
  switch (result) {
    case E_OUTOFMEMORY:
      FatalError("テクスチャ作成エラー:E_OUTOFMEMORY");
    case D3DERR_OUTOFVIDEOMEMORY:
      FatalError("テクスチャ作成エラー:D3DERR_OUTOFVIDEOMEMORY");
    case D3DERR_INVALIDCALL:
      FatalError("テクスチャ作成エラー:D3DERR_INVALIDCALL");
    default:
      FatalError("テクスチャ作成エラー");
  }
}

TexelArea Area(const D3DLOCKED_RECT& lock, int32_t width, int32_t height) {
  return TexelArea{static_cast<uint8_t*>(lock.pBits), lock.Pitch, width, height};
}

}  // namespace

void TextureObject::Create(int32_t w, int32_t h) {
  if (gDevice == nullptr) FatalError("ウィンドウがまだ作成されていません！");
  // A live texture is released first, so Create on an existing texture replaces it.
  Release();
  width = w;
  height = h;
  // One level, no usage flags, 32-bit ARGB, in the managed pool.
  HRESULT result = gDevice->CreateTexture(static_cast<UINT>(w), static_cast<UINT>(h), 1, 0,
                                          D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
  if (FAILED(result)) {
    texture = nullptr;
    ReportCreateFailure(result);
  }
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  // The level may be larger than the requested size; texture coordinates divide by these numbers.
  allocatedWidth = desc.Width;
  allocatedHeight = desc.Height;
}

void TextureObject::Release() {
  if (texture) {
    texture->Release();
    texture = nullptr;
  }
  // Width and height drop to 0 whether or not a texture existed.
  width = 0;
  height = 0;
}

void TextureObject::Lock() {
  // Locks all of level 0; the pitch and bits land in `lock` until Unlock.
  if (FAILED(texture->LockRect(0, &lock, nullptr, 0))) {
    FatalError("テクスチャのロックに失敗しました。");
  }
}

void TextureObject::Unlock() { texture->UnlockRect(0); }

bool TextureObject::SavePng(const char* path) {
  if (texture == nullptr) FatalError("空のビットマップをセーブしようとしました。");
  Bitmap bitmap;
  if (!bitmap.Create(width, height)) FatalError("テクスチャを保存するためのメモリが足りません。");
  Lock();
  // The bitmap's rows are packed at width * 4 bytes, while the texture's rows use the lock's
  // pitch.
  CopyTexels(TexelArea{bitmap.pixels, width * 4, width, height}, Area(lock, width, height));
  Unlock();
  return bitmap.SavePng(path);
}

void TextureObject::CaptureScreen() {
  // A quit that cut a device reset short left nothing to capture, and no frame to restart.
  if (gRenderTarget == nullptr) return;
  // The texture's size must equal the screen's before any surface is made.
  if (width != gScreenWidth || height != gScreenHeight) {
    FatalError("Texture.renderは画面と同じサイズのテクスチャにしか使えません。");
  }
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(gDevice->CreateOffscreenPlainSurface(gScreenWidth, gScreenHeight,
                                                  gPresentParams.BackBufferFormat,
                                                  D3DPOOL_SYSTEMMEM, &surface, nullptr))) {
    FatalError("オフスクリーンサーフェイス作成に失敗しました。");
  }
  if (FAILED(gDevice->GetRenderTargetData(gRenderTarget, surface))) {
    FatalError("レンダリングターゲットデータ取得に失敗しました。");
  }
  D3DLOCKED_RECT source{};
  if (FAILED(surface->LockRect(&source, nullptr, 0))) {
    FatalError("レンダリングターゲットサーフェイスのロックに失敗");
  }
  Lock();
  TexelArea to = Area(lock, width, height);
  TexelArea from = Area(source, width, height);
  for (int32_t y = 0; y < height; ++y) {
    uint32_t* out = to.Row(y);
    const uint32_t* in = from.Row(y);
    // Each alpha byte is forced to 0xFF, so the capture is fully opaque whatever the back buffer's
    // alpha holds.
    for (int32_t x = 0; x < width; ++x) out[x] = in[x] | 0xFF000000;
  }
  surface->UnlockRect();
  Unlock();
  surface->Release();
  // A new frame is begun after the capture.
  BeginFrame();
}
