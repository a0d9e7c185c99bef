// The mixing core: the source voices of one engine, rendered pass by pass into interleaved
// float frames at the mastering voice's format. Whoever calls Render is the engine's callback
// thread: voice callbacks run there, with the mixer unlocked, one at a time.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

class SourceVoice;

class Mixer {
 public:
  Mixer(int channels, int sampleRate) : channels_(channels), sampleRate_(sampleRate) {}

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  std::mutex& Mutex() { return mutex_; }

  // Adds `frames` frames of the mix to nothing: `out` is overwritten.
  void Render(float* out, int frames);

  void SetMasterVolume(float volume);
  float MasterVolume();

  void Add(SourceVoice* voice);
  // Takes the voice out of the mix. When this returns its callback has ended and no other
  // one will start, so the caller may free it.
  void Remove(SourceVoice* voice);

  // With the mixer locked: a voice's callback has returned.
  void NotifyCallbackEnded() { callbackEnded_.notify_all(); }

 private:
  const int channels_;
  const int sampleRate_;
  std::mutex mutex_;
  std::condition_variable callbackEnded_;
  std::vector<SourceVoice*> voices_;  // null where a voice left during a pass
  int renderThread_ = 0;
  float masterVolume_ = 1.0f;
};
