// A source voice: a queue of 16-bit PCM buffers, played in order into the mixer.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/xaudio2.h"
#include "platform/xaudio2/mixer.h"

class SourceVoice final : public IXAudio2SourceVoice {
 public:
  SourceVoice(Mixer& mixer, const WAVEFORMATEX& format, IXAudio2VoiceCallback* callback);

  // Checked before a voice is made: 16-bit PCM within the channel and rate limits.
  static bool FormatSupported(const WAVEFORMATEX& format);

  HRESULT SetVolume(float volume, UINT32 operationSet) override;
  void GetVolume(float* volume) override;
  void DestroyVoice() override;
  HRESULT Start(UINT32 flags, UINT32 operationSet) override;
  HRESULT Stop(UINT32 flags, UINT32 operationSet) override;
  HRESULT SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer,
                             const XAUDIO2_BUFFER_WMA* wmaBuffer) override;
  void GetState(XAUDIO2_VOICE_STATE* state) override;

  // Mixer side, with the mixer locked (through `lock`, released around callbacks): adds this
  // voice's next `frames` output frames to `out`.
  void Render(std::unique_lock<std::mutex>& lock, float* out, int frames);

  bool removed = false;     // out of the mix: no pass touches it again
  bool inCallback = false;  // one of its callbacks is running

 private:
  struct Queued {
    const BYTE* data;
    UINT32 bytes;
    UINT32 flags;
    void* context;
  };
  ~SourceVoice() = default;

  // Runs one callback with the mixer unlocked.
  template <class Call>
  void RunCallback(std::unique_lock<std::mutex>& lock, Call call);
  bool Audible() const { return running_ && !removed; }
  // Frames left in the front buffer, after delivering the start of a new front buffer and
  // the end of a used-up one; 0 when the voice starves or stops.
  int ReadyFrames(std::unique_lock<std::mutex>& lock);
  void EndFrontBuffer(std::unique_lock<std::mutex>& lock);
  UINT32 BytesRequired(int frames) const;
  void MixSame(float* out, int frames, const float* gains);
  void ReadFrame(float* frame);

  Mixer& mixer_;
  const WAVEFORMATEX format_;
  IXAudio2VoiceCallback* const callback_;
  const int channels_;
  const std::vector<float> matrix_;
  const double step_;  // source frames per output frame
  std::vector<float> gains_;
  std::deque<Queued> queue_;
  UINT32 cursor_ = 0;  // bytes of the front buffer already played
  bool frontStarted_ = false;
  bool running_ = false;
  float volume_ = 1.0f;
  UINT64 samplesPlayed_ = 0;
  // Linear interpolation between two source frames when the rates differ.
  std::vector<float> previous_;
  std::vector<float> next_;
  double fraction_ = 1.0;
};
