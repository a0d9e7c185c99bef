/*
 * Starts each frame on the game-sized render target and, once Game.update has drawn, copies that
 * target onto the device's back buffer, scaled in full screen. Both functions read the device
 * globals and skip their work while no render target exists.
 */
#include "window/frame.h"

#include "graphics/draw_caches.h"
#include "graphics/draw_state.h"
#include "host/fatal.h"
#include "input/update_input.h"
#include "window/device_state.h"
#include "window/fullscreen_geometry.h"
#include "window/screen_vertex_format.h"
#include "window/window_handle.h"
#include "window/window_state.h"

void BeginFrame() {
  if (gRenderTarget == nullptr || gStateBlock2D == nullptr) return;
  gDevice->SetRenderTarget(0, gRenderTarget);
  gDevice->BeginScene();
  gDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  gStateBlock2D->Apply();
  // Applying the state block changes blend state without the cache knowing, so the cache is marked
  // unknown rather than left naming a mode the device may no longer have.
  gBlendModeCache = kBlendModeUnknown;
  gDevice->SetFVF(kScreenVertexFvf);
  UpdateInput();
  ResetDrawState();
  // The state block bound no texture on stage 0, so the remembered binding is cleared to match.
  gBoundTexture = nullptr;
}

void BlitFrameToBackBuffer() {
  if (gHwnd == nullptr) {
    FatalError("まだウィンドウを作成していないのにウィンドウにレンダリングしようとしました。");
  }
  if (gRenderTarget == nullptr) return;
  IDirect3DSurface9* backBuffer = nullptr;
  // The back buffer comes back holding a reference, which the Release at the end gives up. A
  // failed call leaves the pointer null, and then the frame is not copied.
  gDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
  if (backBuffer == nullptr) return;
  if (!gFullscreen) {
    // In a window the back buffer has the game's size, so the copy is one to one and needs no
    // filtering.
    gDevice->StretchRect(gRenderTarget, nullptr, backBuffer, nullptr, D3DTEXF_NONE);
  } else {
    RECT source = FullscreenSourceRect(gScreenWidth, gScreenHeight);
    RECT dest = FullscreenDestRect(gDisplayWidth, gDisplayHeight,
                                   ViewportSize{gViewportWidth, gViewportHeight});
    gDevice->StretchRect(gRenderTarget, &source, backBuffer, &dest, D3DTEXF_LINEAR);
  }
  backBuffer->Release();
}
