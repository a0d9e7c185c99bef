// 32 Ogg Vorbis streams played at once: decoding and mixing, as the engine's callback thread
// does them, measured as the share of one core that one second of sound costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/ogg_streaming.h"
#include "platform/win32/com.h"
#include "platform/xaudio2/test_hooks.h"
#include "support/ogg_writer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kStreams = 32;

// A three-second stereo stream at 44.1 kHz in a temporary file.
std::string WriteStreamFile() {
  std::string path = "/tmp/halvrin_bench_stream_" + std::to_string(getpid()) + ".ogg";
  std::string bytes = EncodeOgg(TestSignal(3 * kRate, 2), 2, kRate);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

void BM_Streams(benchmark::State& state) {
  const int streams = static_cast<int>(state.range(0));
  std::string path = WriteStreamFile();
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  XAudio2UseManualRendering(true);
  CoCreateInstance(CLSID_XAudio2, nullptr, CLSCTX_INPROC_SERVER, IID_IXAudio2,
                   reinterpret_cast<void**>(&gXAudio2));
  gXAudio2->Initialize(0, XAUDIO2_DEFAULT_PROCESSOR);
  gXAudio2->CreateMasteringVoice(&gMasteringVoice, 2, kRate);
  {
    std::vector<std::unique_ptr<OggStreaming>> playing;
    for (int i = 0; i < streams; ++i) {
      playing.push_back(std::make_unique<OggStreaming>());
      playing.back()->Open(path.c_str(), 0, 0);
      playing.back()->StartPlayback(1.0f / streams, true);
    }
    std::remove(path.c_str());  // the streams keep the file open
    std::vector<float> mix(static_cast<size_t>(kRate / 100) * 2);
    for (auto _ : state) {
      // One second of sound, pass by pass.
      for (int pass = 0; pass < 100; ++pass) {
        XAudio2RenderManually(gXAudio2, mix.data(), kRate / 100);
      }
      benchmark::DoNotOptimize(mix.data());
    }
    // Seconds of work per second of sound, in percent.
    state.counters["core_share_percent"] = benchmark::Counter(
        state.iterations() / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  DestroyMasteringVoice();
  ReleaseAudioEngine();
  CoUninitialize();
}
BENCHMARK(BM_Streams)->Arg(1)->Arg(kStreams)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
