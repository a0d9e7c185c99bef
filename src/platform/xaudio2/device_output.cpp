#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/xaudio2/output.h"

namespace {

constexpr int kDefaultRate = 48000;
constexpr int kDeviceFrames = 1024;
// The mix runs this far ahead of the device at most.
constexpr int kRingMilliseconds = 60;
constexpr auto kPollInterval = std::chrono::milliseconds(2);

float Clip(float x) {
  if (!(x > -1.0f)) return x < 0.0f ? -1.0f : 0.0f;  // NaN is silence
  return x < 1.0f ? x : 1.0f;
}

// The device's own real-time thread only copies out of this ring; the engine's callback
// thread alone fills it. Positions only grow; one writer, one reader.
class DeviceOutput final : public AudioOutput {
 public:
  // `self` is the device's user data: it points here from now on.
  DeviceOutput(SDL_AudioDeviceID device, std::unique_ptr<DeviceOutput*> self, int channels,
               int sampleRate)
      : AudioOutput(channels, sampleRate),
        device_(device),
        self_(std::move(self)),
        ring_(static_cast<size_t>(sampleRate * kRingMilliseconds / 1000 + kDeviceFrames) *
              channels) {
    *self_ = this;
    SDL_PauseAudioDevice(device_, 0);
  }

  ~DeviceOutput() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Write(const float* frames, int count, const std::atomic<bool>& stop) override {
    size_t samples = static_cast<size_t>(count) * Channels();
    while (!stop.load()) {
      size_t used = written_.load() - read_.load();
      if (ring_.size() - used >= samples) break;
      std::this_thread::sleep_for(kPollInterval);
    }
    size_t at = written_.load();
    for (size_t i = 0; i < samples; ++i) ring_[(at + i) % ring_.size()] = Clip(frames[i]);
    written_.store(at + samples);
  }

  static void Pull(void* self, Uint8* stream, int length) {
    (*static_cast<DeviceOutput**>(self))
        ->Fill(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float));
  }

 private:
  void Fill(float* out, size_t samples) {
    size_t at = read_.load();
    size_t available = std::min(samples, written_.load() - at);
    for (size_t i = 0; i < available; ++i) out[i] = ring_[(at + i) % ring_.size()];
    std::fill(out + available, out + samples, 0.0f);
    read_.store(at + available);
  }

  const SDL_AudioDeviceID device_;
  const std::unique_ptr<DeviceOutput*> self_;
  std::vector<float> ring_;
  std::atomic<size_t> written_{0};
  std::atomic<size_t> read_{0};
};

}  // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput(int channels, int sampleRate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec want{};
  want.freq = sampleRate > 0 ? sampleRate : kDefaultRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels > 0 ? channels : 2);
  want.samples = kDeviceFrames;
  want.callback = DeviceOutput::Pull;
  // The output object does not exist yet: the device stays paused until it does.
  auto self = std::make_unique<DeviceOutput*>(nullptr);
  want.userdata = self.get();
  SDL_AudioSpec have{};
  int allowed = sampleRate > 0 ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowed);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<DeviceOutput>(device, std::move(self), have.channels, have.freq);
}
