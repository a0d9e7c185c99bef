#include <SDL.h>

#include <atomic>
#include <memory>

#include "platform/win32/quit_signals.h"
#include "platform/xaudio2/output.h"
#include "platform/xaudio2/sample_ring.h"

namespace {

constexpr int kDefaultRate = 48000;
constexpr int kDeviceFrames = 1024;
// The mix runs this far ahead of the device at most.
constexpr int kRingMilliseconds = 60;

// The device's own real-time thread only copies out of the ring; the engine's callback
// thread alone fills it.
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
    ring_.Write(frames, static_cast<size_t>(count) * Channels(), stop);
  }

  static void Pull(void* self, Uint8* stream, int length) {
    (*static_cast<DeviceOutput**>(self))
        ->ring_.Fill(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float));
  }

 private:
  const SDL_AudioDeviceID device_;
  const std::unique_ptr<DeviceOutput*> self_;
  SampleRing ring_;
};

// SDL's audio thread, and those of the sound server's client library, start here.
SDL_AudioDeviceID OpenDevice(const SDL_AudioSpec& want, SDL_AudioSpec* have, int allowed) {
  SDL_AudioDeviceID device = 0;
  WithQuitSignalsBlocked([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, have, allowed);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  return device;
}

}  // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput(int channels, int sampleRate) {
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
  SDL_AudioDeviceID device = OpenDevice(want, &have, allowed);
  if (device == 0) return nullptr;
  return std::make_unique<DeviceOutput>(device, std::move(self), have.channels, have.freq);
}
