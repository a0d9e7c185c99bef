// Tiled puts through the Draw module on a 640 x 480 screen, the destination at x = -3: a texture
// of one texel (643 x 482 abutting tiles of one colour, drawn as the one rectangle they cover)
// and one of three different texels (216 x 482 tiles, handed to the device in chunks). One
// iteration is one put, flushed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "graphics/draw_caches.h"
#include "graphics/draw_module.h"
#include "graphics/draw_state.h"
#include "platform/d3d9.h"
#include "window/device_state.h"
#include "window/presentation.h"
#include "window/state_block.h"
#include "window/window_state.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;

// A software device without a window, on SDL's dummy display, in the state of a frame.
struct Screen {
  Screen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS params = WindowedPresentParams(kWidth, kHeight, nullptr, 0);
    if (!d3d || d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &gDevice) != S_OK) {
      std::abort();
    }
    gScreenWidth = kWidth;
    gScreenHeight = kHeight;
    Create2DStateBlock();
    gStateBlock2D->Apply();
    gDevice->SetFVF(0x144);
    gDevice->BeginScene();
  }
  ~Screen() {
    gDevice->EndScene();
    gStateBlock2D->Release();
    gStateBlock2D = nullptr;
    gDevice->Release();
    gDevice = nullptr;
    d3d->Release();
  }

  // A texture one row high with these texels.
  static TextureObject Texture(const uint32_t* texels, int32_t width) {
    TextureObject t{};
    if (gDevice->CreateTexture(width, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t.texture,
                               nullptr) != S_OK) {
      std::abort();
    }
    D3DSURFACE_DESC desc{};
    t.texture->GetLevelDesc(0, &desc);
    t.allocatedWidth = desc.Width;
    t.allocatedHeight = desc.Height;
    t.width = width;
    t.height = 1;
    D3DLOCKED_RECT lock{};
    t.texture->LockRect(0, &lock, nullptr, 0);
    for (int32_t x = 0; x < width; ++x) static_cast<uint32_t*>(lock.pBits)[x] = texels[x];
    t.texture->UnlockRect(0);
    return t;
  }

  IDirect3D9* d3d = nullptr;
};

void BM_TiledPut(benchmark::State& state) {
  Screen screen;
  const uint32_t texels[] = {0xC0FF8040, 0xC040FF80, 0xC08040FF};
  TextureObject texture = Screen::Texture(texels, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    ResetDrawState();
    gDrawState.tile = true;
    gDrawState.toX = -3;
    DrawTexture(texture);
    // Presenting waits for the rasterizer.
    gDevice->Present(nullptr, nullptr, nullptr, nullptr);
  }
  texture.Release();
}
BENCHMARK(BM_TiledPut)
    ->ArgName("texels")
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
