// Where the engine's callback thread sends the mix, and what paces it.
#pragma once

#include <atomic>
#include <memory>

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // Takes interleaved frames, returning once they are due to be heard (or `stop` is set).
  virtual void Write(const float* frames, int count, const std::atomic<bool>& stop) = 0;

 protected:
  AudioOutput(int channels, int sampleRate) : channels_(channels), sampleRate_(sampleRate) {}

 private:
  const int channels_;
  const int sampleRate_;
};

// The system's default audio device; 0 channels or rate leave the choice to the device.
// Null when there is no device to play on.
std::unique_ptr<AudioOutput> OpenDeviceOutput(int channels, int sampleRate);

// Discards the mix at real-time pace, so that everything built on the audio clock (streams
// ending, callbacks) behaves as with a device.
std::unique_ptr<AudioOutput> OpenSilentClock(int channels, int sampleRate);
