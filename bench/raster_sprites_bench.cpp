// Sprites through the software rasterizer: 32 x 32 alpha-blended textured quads on a 640 x 480
// target, as the Draw module sends them. The counter `sprites_per_frame` is how many such quads
// fit in a 16.7 ms frame at the measured speed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/d3d9/raster.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kSprite = 32;
constexpr double kFrameSeconds = 0.0167;

// A ball: opaque inside, transparent corners, a soft rim of partial alpha.
std::vector<uint32_t> BallTexture() {
  std::vector<uint32_t> texels(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      double d = std::hypot(x + 0.5 - kSprite / 2.0, y + 0.5 - kSprite / 2.0);
      double a = std::clamp((kSprite / 2.0 - d) / 2.0, 0.0, 1.0);
      uint32_t rgb = static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x80;
      texels[y * kSprite + x] = static_cast<uint32_t>(a * 255.0 + 0.5) << 24 | rgb;
    }
  }
  return texels;
}

enum class Mode { Plain, Scaled, Rotated, CornerColours };

// The four corners of a put in the Draw module's order: top-left, top-right, bottom-left,
// bottom-right, around a centre, scaled and turned, white or with a colour per corner.
void AppendPut(std::vector<raster::Vertex>& out, double cx, double cy, double scale, double angle,
               bool coloured = false) {
  constexpr uint32_t kColours[4] = {0xFFFF4040u, 0xFF40FF40u, 0xE04040FFu, 0xC0FFFFFFu};
  double hw = kSprite * scale / 2, co = std::cos(-angle), si = std::sin(-angle);
  const double corners[4][2] = {{-hw, -hw}, {hw, -hw}, {-hw, hw}, {hw, hw}};
  for (int i = 0; i < 4; ++i) {
    double dx = corners[i][0], dy = corners[i][1];
    out.push_back(raster::Vertex{static_cast<float>(cx - 0.5 + dx * co - dy * si),
                                 static_cast<float>(cy - 0.5 + dx * si + dy * co), 0, 1,
                                 coloured ? kColours[i] : 0xFFFFFFFFu, static_cast<float>(i & 1),
                                 static_cast<float>(i >> 1)});
  }
}

std::vector<raster::Vertex> SpriteQuads(Mode mode, int count) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> x(0, kWidth - kSprite), y(0, kHeight - kSprite);
  std::uniform_real_distribution<double> angle(0.0, 6.283);
  std::vector<raster::Vertex> v;
  v.reserve(count * 4);
  for (int i = 0; i < count; ++i) {
    double cx = x(rng) + kSprite / 2, cy = y(rng) + kSprite / 2;
    AppendPut(v, cx, cy, mode == Mode::Scaled ? 1.5 : 1.0, mode == Mode::Rotated ? angle(rng) : 0.0,
              mode == Mode::CornerColours);
  }
  return v;
}

struct Frame {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, 0xFF203040u);
  std::vector<uint32_t> texels = BallTexture();
  raster::Surface target{reinterpret_cast<uint8_t*>(pixels.data()), kWidth, kHeight, kWidth * 4};
  raster::Surface texture{reinterpret_cast<uint8_t*>(texels.data()), kSprite, kSprite, kSprite * 4};
  raster::DrawState state{&texture, true, raster::BlendFactor::SrcAlpha,
                          raster::BlendFactor::InvSrcAlpha, raster::Filter::Linear};
};

void SetCounters(benchmark::State& state, int64_t spritesPerIteration) {
  state.counters["sprites_per_frame"] =
      benchmark::Counter(static_cast<double>(spritesPerIteration) * kFrameSeconds,
                         benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Sprites(benchmark::State& state, Mode mode) {
  const int count = 20000;
  Frame frame;
  std::vector<raster::Vertex> quads = SpriteQuads(mode, count);
  raster::Rasterizer r(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      r.Draw(frame.target, frame.state, raster::Topology::TriangleStrip, &quads[i * 4], 2);
    }
    r.Flush();
  }
  SetCounters(state, count);
}

// Tile mode: one triangle list of 32 x 32 tiles covering the whole target, drawn many times;
// each tile counts as a sprite.
void BM_Tiles(benchmark::State& state) {
  Frame frame;
  const int nx = kWidth / kSprite + 2, ny = kHeight / kSprite + 2, puts = 50;
  std::vector<raster::Vertex> quads, list;
  for (int r = 0; r < ny; ++r) {
    for (int q = 0; q < nx; ++q) {
      quads.clear();
      AppendPut(quads, (q - 1) * kSprite + 7 + kSprite / 2, (r - 1) * kSprite + 5 + kSprite / 2,
                1.0, 0.0);
      for (int i : {0, 1, 2, 1, 3, 2}) list.push_back(quads[i]);
    }
  }
  raster::Rasterizer rast(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < puts; ++i) {
      rast.Draw(frame.target, frame.state, raster::Topology::TriangleList, list.data(),
                static_cast<uint32_t>(2 * nx * ny));
    }
    rast.Flush();
  }
  SetCounters(state, static_cast<int64_t>(puts) * nx * ny);
}

BENCHMARK_CAPTURE(BM_Sprites, plain, Mode::Plain)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites, scaled, Mode::Scaled)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites, rotated, Mode::Rotated)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites, corner_colours, Mode::CornerColours)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tiles)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
