// Font#put's drawing once the glyphs are cached: a 100-character text of 16 x 16 cells into a
// texture, as NORMAL (one pass) and as OUTLINE (nine passes). The goal is well under 1 ms for
// the NORMAL put.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/d3d9.h"
#include "text/font_object.h"

namespace {

constexpr int kCells = 100, kCell = 16;

// A software device without a window, on SDL's dummy display, and a texture for the text.
struct Target {
  Target() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 64;
    params.BackBufferHeight = 48;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = TRUE;
    if (!d3d || d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device) != S_OK) {
      std::abort();
    }
    texture = TextureObject{};
    texture.width = kCells * kCell + 2;
    texture.height = kCell + 2;
    if (device->CreateTexture(texture.width, texture.height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                              &texture.texture, nullptr) != S_OK) {
      std::abort();
    }
  }
  ~Target() {
    texture.texture->Release();
    device->Release();
    d3d->Release();
  }

  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  TextureObject texture;
};

std::u16string HundredCharacters() {
  const std::u16string line = u"吾輩は猫である。名前はまだ無い。Hello, world! 0123456789 ";
  std::u16string text;
  while (text.size() < kCells) text += line;
  return text.substr(0, kCells);
}

void BM_FontPut(benchmark::State& state) {
  Target target;
  FontObject font;
  font.Create(kCell, kCell, 0, "");
  const std::u16string text = HundredCharacters();
  const bool outline = state.range(0) != 0;
  auto put = [&] {
    return outline ? font.DrawOutline(target.texture, text.c_str(), 0, 0)
                   : font.DrawPlain(target.texture, text.c_str(), 0, 0, 0x00FFFFFF, true);
  };
  put();  // renders and caches the glyphs
  for (auto _ : state) benchmark::DoNotOptimize(put());
}
BENCHMARK(BM_FontPut)->ArgName("outline")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
