/*
 * Implements the engine object behind the IXAudio2 interface, with reference counting starting at
 * one for the creator. The order of calls is Initialize with no flags, then one
 * CreateMasteringVoice, then any number of CreateSourceVoice calls. The mastering voice fixes the
 * mix format. In manual mode it makes only a Mixer, rendered through XAudio2RenderManually.
 * Otherwise it opens the device output, or a silent clock when there is none, and starts a
 * callback thread that renders 10 ms passes and writes each to that output. A PassGate lets
 * StopEngine hold the mix still between passes. Destroying the mastering voice, or dropping the
 * last reference, stops the callback thread.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/win32/main_thread.h"
#include "platform/win32/thread.h"
#include "platform/xaudio2.h"
#include "platform/xaudio2/mixer.h"
#include "platform/xaudio2/output.h"
#include "platform/xaudio2/pass_gate.h"
#include "platform/xaudio2/source_voice.h"
#include "platform/xaudio2/test_hooks.h"

namespace {

// Read only inside CreateMasteringVoice, so changing it affects mastering voices created
// afterwards.
std::atomic<bool> gManualRendering{false};

// Used only in manual mode when the caller passes 0 channels or 0 rate.
constexpr int kManualChannels = 2;
constexpr int kManualRate = 44100;
// One processing pass is 10 ms of the mix.
constexpr int kPassesPerSecond = 100;
// How often StopEngine rechecks for a handed-off callback while a pass is still running.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

class Engine;

class MasteringVoice final : public IXAudio2MasteringVoice {
 public:
  explicit MasteringVoice(Engine& engine) : engine_(engine) {}
  HRESULT SetVolume(float volume, UINT32 operationSet) override;
  void GetVolume(float* volume) override;
  void DestroyVoice() override;

 private:
  ~MasteringVoice() = default;
  Engine& engine_;
};

class Engine final : public IXAudio2 {
 public:
  ULONG AddRef() override { return ++references_; }

  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) {
      // The callback thread captures `this`, so it must be stopped before the object is deleted.
      StopCallbackThread();
      delete this;
    }
    return left;
  }

  // The processor argument is ignored, and initialized_ is what CreateMasteringVoice requires.
  HRESULT Initialize(UINT32 flags, XAUDIO2_PROCESSOR) override {
    if (flags != 0) return E_INVALIDARG;
    initialized_ = true;
    return S_OK;
  }

  HRESULT CreateSourceVoice(IXAudio2SourceVoice** voice, const WAVEFORMATEX* format, UINT32 flags,
                            float maxFrequencyRatio, IXAudio2VoiceCallback* callback,
                            const XAUDIO2_VOICE_SENDS* sendList,
                            const XAUDIO2_EFFECT_CHAIN* effectChain) override {
    if (voice == nullptr) return E_INVALIDARG;
    *voice = nullptr;
    // Source voices need a live mastering voice, so they are refused once it is destroyed. The
    // negated comparison also rejects a NaN frequency ratio.
    if (mastering_ == nullptr || format == nullptr || flags != 0 || sendList != nullptr ||
        effectChain != nullptr || !(maxFrequencyRatio >= 1.0f) ||
        !SourceVoice::FormatSupported(*format)) {
      return XAUDIO2_E_INVALID_CALL;
    }
    // The mixer holds only this raw pointer, and the voice leaves it through its own DestroyVoice.
    auto* created = new SourceVoice(*mixer_, *format, callback);
    mixer_->Add(created);
    *voice = created;
    return S_OK;
  }

  HRESULT CreateMasteringVoice(IXAudio2MasteringVoice** voice, UINT32 inputChannels,
                               UINT32 inputSampleRate, UINT32 flags, UINT32 deviceIndex,
                               const XAUDIO2_EFFECT_CHAIN* effectChain) override {
    if (voice == nullptr) return E_INVALIDARG;
    *voice = nullptr;
    // One mix format per engine: a mastering voice is made once.
    if (!initialized_ || mixer_ != nullptr || flags != 0 || deviceIndex != 0 ||
        effectChain != nullptr || inputChannels > XAUDIO2_MAX_AUDIO_CHANNELS ||
        inputSampleRate > XAUDIO2_MAX_SAMPLE_RATE ||
        (inputSampleRate != 0 && inputSampleRate < XAUDIO2_MIN_SAMPLE_RATE)) {
      return XAUDIO2_E_INVALID_CALL;
    }
    int channels = static_cast<int>(inputChannels);
    int rate = static_cast<int>(inputSampleRate);
    // For example, manual mode with channels and rate both 0 gives Mixer(2, 44100).
    if (gManualRendering.load()) {
      mixer_ =
          std::make_unique<Mixer>(channels ? channels : kManualChannels, rate ? rate : kManualRate);
    } else {
      output_ = OpenDeviceOutput(channels, rate);
      if (output_ == nullptr) output_ = OpenSilentClock(channels, rate);
      // The mixer takes its format from the output, so a request of 0 resolves to whatever the
      // device or the silent clock chose.
      mixer_ = std::make_unique<Mixer>(output_->Channels(), output_->SampleRate());
      // This is cleared before the thread starts, so a fresh loop does not exit at once.
      stop_.store(false);
      callbackThread_ = StartThread([this] { RunCallbackThread(); });
    }
    mastering_ = new MasteringVoice(*this);
    *voice = mastering_;
    return S_OK;
  }

  HRESULT StartEngine() override {
    // The gate starts out not held, so passes run even before the first StartEngine.
    passGate_.Release();
    return S_OK;
  }

  void StopEngine() override {
    // Hold returns at once when the gate is already held, so repeated StopEngine calls are
    // harmless.
    passGate_.Hold(kWaitSlice, [this] {
      // A pass whose callback handed a fatal error to the main thread never ends.
      if (HasHandedOff(callbackThreadId_.load())) RunHandedOffJob();
    });
  }

  // One processing pass of `frames` frames into `out`, once the engine is not held still.
  void RenderPass(float* out, int frames) {
    // This blocks while StopEngine holds the gate, on the callback thread or on a manual caller's
    // thread alike.
    passGate_.BeginPass();
    mixer_->Render(out, frames);
    passGate_.EndPass();
  }

  Mixer* GetMixer() { return mixer_.get(); }
  // True only in manual mode after a mastering voice has been made, because only that path leaves
  // output_ null.
  bool Manual() const { return mixer_ != nullptr && output_ == nullptr; }

  // The mastering voice is gone: nothing is heard any more.
  void MasteringDestroyed() {
    StopCallbackThread();
    // The mixer stays alive, so source voices still in it keep working, but new ones are refused.
    mastering_ = nullptr;
  }

 private:
  ~Engine() = default;

  void RunCallbackThread() {
    // Recorded so that StopEngine and StopCallbackThread can tell whether this thread is parked
    // handing off an error.
    callbackThreadId_.store(CurrentThreadId());
    // At 48000 Hz this gives 480 frames per pass, which is a 960-float block for stereo.
    const int frames = mixer_->SampleRate() / kPassesPerSecond;
    std::vector<float> block(static_cast<size_t>(frames) * mixer_->Channels());
    while (!stop_.load()) {
      RenderPass(block.data(), frames);
      // Write paces the loop to real time and returns early once stop_ is set.
      output_->Write(block.data(), frames, stop_);
    }
  }

  void StopCallbackThread() {
    // Releasing the gate lets a pass blocked in BeginPass finish, so the loop can see stop_ and
    // the join below can return.
    StartEngine();
    if (!callbackThread_.joinable()) return;
    stop_.store(true);
    // A callback that handed a fatal error to the main thread never returns.
    if (HasHandedOff(callbackThreadId_.load())) {
      callbackThread_.detach();
      return;
    }
    callbackThread_.join();
    // The output is released only after the join, when the thread can no longer write to it.
    output_.reset();
  }

  std::atomic<ULONG> references_{1};
  bool initialized_ = false;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<AudioOutput> output_;
  // The voice deletes itself in DestroyVoice, so the engine only keeps a pointer to it.
  MasteringVoice* mastering_ = nullptr;
  std::thread callbackThread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> callbackThreadId_{0};
  PassGate passGate_;
};

HRESULT MasteringVoice::SetVolume(float volume, UINT32) {
  // Only non-finite values are refused, and the new volume scales the whole mix from the next
  // Render.
  if (!std::isfinite(volume)) return XAUDIO2_E_INVALID_CALL;
  engine_.GetMixer()->SetMasterVolume(volume);
  return S_OK;
}

void MasteringVoice::GetVolume(float* volume) { *volume = engine_.GetMixer()->MasterVolume(); }

void MasteringVoice::DestroyVoice() {
  // The callback thread is stopped before the voice deletes itself, while the engine object lives
  // on.
  engine_.MasteringDestroyed();
  delete this;
}

}  // namespace

HRESULT CreateXAudio2Object(REFIID iid, void** object) {
  // For any other interface, E_NOINTERFACE is returned and *object is left untouched.
  if (!(iid == IID_IXAudio2)) return E_NOINTERFACE;
  *object = static_cast<IXAudio2*>(new Engine);
  return S_OK;
}

void XAudio2UseManualRendering(bool manual) { gManualRendering.store(manual); }

HRESULT XAudio2RenderManually(IXAudio2* engine, float* out, UINT32 frames) {
  auto* e = static_cast<Engine*>(engine);
  // Refused unless the engine is in manual mode with a mastering voice.
  if (!e->Manual()) return XAUDIO2_E_INVALID_CALL;
  e->RenderPass(out, static_cast<int>(frames));
  return S_OK;
}
