#include "platform/xaudio2/mixer.h"

#include <algorithm>
#include <chrono>

#include "platform/win32/main_thread.h"
#include "platform/xaudio2/source_voice.h"

namespace {
constexpr auto kWaitSlice = std::chrono::milliseconds(10);
}

void Mixer::Render(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
  std::unique_lock<std::mutex> lock(mutex_);
  renderThread_ = CurrentThreadId();
  // By index: voices may be added, or leave, while a callback runs unlocked.
  for (size_t i = 0; i < voices_.size(); ++i) {
    SourceVoice* voice = voices_[i];
    if (voice != nullptr && !voice->removed) voice->Render(lock, out, frames);
  }
  voices_.erase(std::remove(voices_.begin(), voices_.end(), nullptr), voices_.end());
  if (masterVolume_ != 1.0f) {
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels_; ++i) out[i] *= masterVolume_;
  }
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  masterVolume_ = volume;
}

float Mixer::MasterVolume() {
  std::lock_guard<std::mutex> lock(mutex_);
  return masterVolume_;
}

void Mixer::Add(SourceVoice* voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.push_back(voice);
}

void Mixer::Remove(SourceVoice* voice) {
  std::unique_lock<std::mutex> lock(mutex_);
  voice->removed = true;
  while (voice->inCallback) {
    // A callback that handed a fatal error to the main thread never returns: the process is
    // ending, and the parked thread touches nothing more.
    if (HasHandedOff(renderThread_)) {
      lock.unlock();
      RunHandedOffJob();
      lock.lock();
      break;
    }
    callbackEnded_.wait_for(lock, kWaitSlice);
  }
  std::replace(voices_.begin(), voices_.end(), voice, static_cast<SourceVoice*>(nullptr));
}
