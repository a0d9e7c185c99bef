// KVF decoding: one 1280 x 720 frame decoded as the decoder thread does it, and a whole
// movie played by the decoder thread at four times a 30 fps movie's rate. The goal is that
// frames decode at 120 per second or more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "graphics/bitmap_decoder.h"
#include "movie/kvf_movie.h"
#include "support/image_files.h"
#include "support/kvf_files.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A picture with detail, so the encoder has real work to leave to the decoder.
std::string DetailedFrame(int seed) {
  std::vector<uint8_t> samples(static_cast<size_t>(kWidth) * kHeight * 3);
  uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (size_t i = 0; i < samples.size(); ++i) {
    state = state * 1103515245u + 12345u;
    samples[i] = static_cast<uint8_t>((i / 3 % kWidth + i / 3 / kWidth) / 4 + (state >> 28));
  }
  return EncodeJpeg(samples, kWidth, kHeight, 3, 85, true);
}

class Pixels : public PixelSink {
 public:
  bool Prepare(int32_t w, int32_t h) override {
    width_ = w;
    pixels_.resize(static_cast<size_t>(w) * h * 4);
    return true;
  }
  uint8_t* Row(int32_t y) override { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }

 private:
  std::vector<uint8_t> pixels_;
  int32_t width_ = 0;
};

void BM_DecodeOneFrame(benchmark::State& state) {
  TempDir folder;
  folder.Write("frame.jpg", DetailedFrame(1));
  std::string path = folder.Path() + "/frame.jpg";
  FILE* file = std::fopen(path.c_str(), "rb");
  Pixels pixels;
  for (auto _ : state) {
    std::fseek(file, 0, SEEK_SET);
    if (DecodeJpeg(file, pixels) != DecodeResult::Decoded) state.SkipWithError("undecodable");
  }
  std::fclose(file);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOneFrame)->Unit(benchmark::kMillisecond);

// The decoder thread keeps the 120 fps schedule when the movie ends within about its length.
void BM_PlayAt120Fps(benchmark::State& state) {
  KvfBytes movie;
  movie.width = kWidth;
  movie.height = kHeight;
  movie.fps = 120.0;
  movie.frameCount = 120;
  for (int i = 0; i < movie.frameCount; ++i) movie.frames.push_back(DetailedFrame(i % 8));
  TempDir folder;
  folder.Write("m.kvf", EncodeKvf(movie));
  std::string path = folder.Path() + "/m.kvf";
  for (auto _ : state) {
    KvfMovie player;
    player.Open(path.c_str(), 0);
    player.Start(false, false);
    while (player.IsPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  state.counters["frames/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * movie.frameCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayAt120Fps)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
