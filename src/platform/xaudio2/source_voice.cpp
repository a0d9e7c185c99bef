/*
 * Plays a queue of 16-bit PCM buffers into the mixer. The mixer calls Render with its mutex held.
 * Each frame is scaled by the channel matrix times the volume and added to the output, either
 * directly when the rates match or by linear interpolation. The public methods take the same
 * mutex. Callbacks run through RunCallback with the mutex released and inCallback set, so
 * Mixer::Remove can wait for them to end.
 */
#include "platform/xaudio2/source_voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/xaudio2/channel_matrix.h"

namespace {

// As XAudio2: amplitudes beyond 2^24 are refused.
constexpr float kMaxVolume = 16777216.0f;

float SampleAt(const BYTE* bytes) {
  int16_t sample;
  std::memcpy(&sample, bytes, sizeof sample);
  // For example, -32768 maps to -1.0 and 32767 to just under 1.0.
  return static_cast<float>(sample) * (1.0f / 32768.0f);
}

}  // namespace

// A 22050 Hz source in a 44100 Hz mix gives step_ 0.5. previous_ and next_ start at zero, so the
// first interpolated output fades in from silence.
SourceVoice::SourceVoice(Mixer& mixer, const WAVEFORMATEX& format, IXAudio2VoiceCallback* callback)
    : mixer_(mixer),
      format_(format),
      callback_(callback),
      channels_(format.nChannels),
      matrix_(MakeChannelMatrix(format.nChannels, mixer.Channels())),
      step_(static_cast<double>(format.nSamplesPerSec) / mixer.SampleRate()),
      gains_(matrix_),
      previous_(format.nChannels, 0.0f),
      next_(format.nChannels, 0.0f) {}

bool SourceVoice::FormatSupported(const WAVEFORMATEX& format) {
  // For example, a stereo format must have nBlockAlign 4.
  return format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16 &&
         format.nChannels >= 1 && format.nChannels <= XAUDIO2_MAX_AUDIO_CHANNELS &&
         format.nBlockAlign == format.nChannels * 2 &&
         format.nSamplesPerSec >= XAUDIO2_MIN_SAMPLE_RATE &&
         format.nSamplesPerSec <= XAUDIO2_MAX_SAMPLE_RATE;
}

HRESULT SourceVoice::SetVolume(float volume, UINT32) {
  // Negative volumes are accepted, and only magnitudes above 2^24 are refused.
  if (!std::isfinite(volume) || std::fabs(volume) > kMaxVolume) return XAUDIO2_E_INVALID_CALL;
  std::lock_guard<std::mutex> lock(mixer_.Mutex());
  volume_ = volume;
  return S_OK;
}

void SourceVoice::GetVolume(float* volume) {
  std::lock_guard<std::mutex> lock(mixer_.Mutex());
  *volume = volume_;
}

void SourceVoice::DestroyVoice() {
  // Remove waits for any running callback of this voice to end before the delete.
  mixer_.Remove(this);
  delete this;
}

HRESULT SourceVoice::Start(UINT32 flags, UINT32) {
  if (flags != 0) return XAUDIO2_E_INVALID_CALL;
  std::lock_guard<std::mutex> lock(mixer_.Mutex());
  running_ = true;
  return S_OK;
}

HRESULT SourceVoice::Stop(UINT32 flags, UINT32) {
  if ((flags & ~XAUDIO2_PLAY_TAILS) != 0) return XAUDIO2_E_INVALID_CALL;
  // Without effects there is no tail to play: both forms stop where the voice stands.
  std::lock_guard<std::mutex> lock(mixer_.Mutex());
  // cursor_ and the queue are kept, so Start resumes where the voice stopped.
  running_ = false;
  return S_OK;
}

HRESULT SourceVoice::SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer,
                                        const XAUDIO2_BUFFER_WMA* wmaBuffer) {
  // Only whole buffers are played, with no play range and no loops. The queue keeps the caller's
  // data pointer, so the data must stay valid until OnBufferEnd.
  if (buffer == nullptr || wmaBuffer != nullptr || buffer->pAudioData == nullptr ||
      buffer->AudioBytes == 0 || buffer->AudioBytes % format_.nBlockAlign != 0 ||
      buffer->PlayBegin != 0 || buffer->PlayLength != 0 || buffer->LoopBegin != 0 ||
      buffer->LoopLength != 0 || buffer->LoopCount != 0 ||
      (buffer->Flags & ~XAUDIO2_END_OF_STREAM) != 0) {
    return XAUDIO2_E_INVALID_CALL;
  }
  std::lock_guard<std::mutex> lock(mixer_.Mutex());
  if (queue_.size() >= XAUDIO2_MAX_QUEUED_BUFFERS) return XAUDIO2_E_INVALID_CALL;
  queue_.push_back({buffer->pAudioData, buffer->AudioBytes, buffer->Flags, buffer->pContext});
  return S_OK;
}

void SourceVoice::GetState(XAUDIO2_VOICE_STATE* state) {
  std::lock_guard<std::mutex> lock(mixer_.Mutex());
  state->pCurrentBufferContext = queue_.empty() ? nullptr : queue_.front().context;
  state->BuffersQueued = static_cast<UINT32>(queue_.size());
  // Counts source frames consumed, not output frames.
  state->SamplesPlayed = samplesPlayed_;
}

template <class Call>
void SourceVoice::RunCallback(std::unique_lock<std::mutex>& lock, Call call) {
  // With no callback, inCallback is never set, so Remove has nothing to wait for.
  if (callback_ == nullptr) return;
  // Set before unlocking, so Remove, which checks it under the mutex, waits for this call.
  inCallback = true;
  lock.unlock();
  call(callback_);
  lock.lock();
  inCallback = false;
  // Wakes any Remove waiting on this voice.
  mixer_.NotifyCallbackEnded();
}

void SourceVoice::EndFrontBuffer(std::unique_lock<std::mutex>& lock) {
  // Copied before the pop, and cursor_ and frontStarted_ are reset before the callback, so a
  // buffer submitted from inside it starts cleanly.
  Queued done = queue_.front();
  queue_.pop_front();
  cursor_ = 0;
  frontStarted_ = false;
  RunCallback(lock, [&](IXAudio2VoiceCallback* c) { c->OnBufferEnd(done.context); });
  // OnStreamEnd follows the OnBufferEnd of the flagged buffer.
  if (done.flags & XAUDIO2_END_OF_STREAM) {
    RunCallback(lock, [](IXAudio2VoiceCallback* c) { c->OnStreamEnd(); });
  }
}

int SourceVoice::ReadyFrames(std::unique_lock<std::mutex>& lock) {
  // A callback may stop or destroy the voice, so Audible is rechecked on every turn.
  while (Audible() && !queue_.empty()) {
    if (!frontStarted_) {
      frontStarted_ = true;
      void* context = queue_.front().context;
      RunCallback(lock, [&](IXAudio2VoiceCallback* c) { c->OnBufferStart(context); });
      continue;  // the callback may have stopped the voice
    }
    const Queued& front = queue_.front();
    // For example, 4000 bytes with cursor_ at 1000 and a block of 4 leaves 750 frames.
    if (cursor_ < front.bytes)
      return static_cast<int>((front.bytes - cursor_) / format_.nBlockAlign);
    EndFrontBuffer(lock);
  }
  return 0;
}

UINT32 SourceVoice::BytesRequired(int frames) const {
  // The +1 covers the frame read ahead for interpolation. For example, 441 frames at step 0.5 need
  // ceil(220.5) + 1 = 222 frames. With 100 frames queued, that is 122 times nBlockAlign bytes.
  double needed = std::ceil(frames * step_) + 1;
  double queued = 0;
  for (const Queued& q : queue_) queued += q.bytes;
  queued = (queued - cursor_) / format_.nBlockAlign;
  return needed > queued ? static_cast<UINT32>(needed - queued) * format_.nBlockAlign : 0;
}

// gains holds one row per source channel, entry s * outChannels + o. The caller advances cursor_.
void SourceVoice::MixSame(float* out, int frames, const float* gains) {
  const int outChannels = mixer_.Channels();
  const BYTE* bytes = queue_.front().data + cursor_;
  for (int f = 0; f < frames; ++f, out += outChannels) {
    for (int s = 0; s < channels_; ++s, bytes += 2) {
      float x = SampleAt(bytes);
      const float* g = gains + s * outChannels;
      for (int o = 0; o < outChannels; ++o) out[o] += x * g[o];
    }
  }
}

void SourceVoice::ReadFrame(float* frame) {
  const BYTE* bytes = queue_.front().data + cursor_;
  for (int s = 0; s < channels_; ++s) frame[s] = SampleAt(bytes + 2 * s);
  cursor_ += format_.nBlockAlign;
}

void SourceVoice::Render(std::unique_lock<std::mutex>& lock, float* out, int frames) {
  // A stopped voice gets no pass callbacks either.
  if (!running_) return;  // a stopped voice takes no part in the pass
  UINT32 required = BytesRequired(frames);
  // required is computed before the callback, from the queue as it stood at the start of the pass.
  RunCallback(lock, [&](IXAudio2VoiceCallback* c) { c->OnVoiceProcessingPassStart(required); });
  const int outChannels = mixer_.Channels();
  int produced = 0;
  while (produced < frames) {
    int ready = ReadyFrames(lock);
    if (ready == 0) break;
    // Recomputed on each turn because callbacks ran unlocked and may have changed volume_.
    for (size_t i = 0; i < gains_.size(); ++i) gains_[i] = matrix_[i] * volume_;
    if (step_ == 1.0) {
      int n = std::min(ready, frames - produced);
      MixSame(out + static_cast<size_t>(produced) * outChannels, n, gains_.data());
      cursor_ += static_cast<UINT32>(n) * format_.nBlockAlign;
      samplesPlayed_ += n;
      produced += n;
    } else {
      // One source frame behind the interpolation point, so a frame is only read once the
      // output has reached it.
      while (fraction_ >= 1.0 && ready > 0) {
        // The old next frame becomes the previous one before a fresh frame is read.
        previous_.swap(next_);
        ReadFrame(next_.data());
        ++samplesPlayed_;
        --ready;
        fraction_ -= 1.0;
      }
      float* o = out + static_cast<size_t>(produced) * outChannels;
      // With step 0.5 and fraction 1.0, one frame is read, then outputs use t = 0 and 0.5, and at
      // 1.0 the next frame is read.
      while (fraction_ < 1.0 && produced < frames) {
        float t = static_cast<float>(fraction_);
        for (int s = 0; s < channels_; ++s) {
          float x = previous_[s] + (next_[s] - previous_[s]) * t;
          const float* g = gains_.data() + s * outChannels;
          for (int c = 0; c < outChannels; ++c) o[c] += x * g[c];
        }
        o += outChannels;
        ++produced;
        fraction_ += step_;
      }
    }
    // Skipped when a callback stopped or removed the voice. Otherwise a used-up buffer ends now
    // rather than on the next pass.
    if (Audible() && cursor_ >= queue_.front().bytes) EndFrontBuffer(lock);
  }
  // Runs even when the voice starved partway through the pass.
  RunCallback(lock, [](IXAudio2VoiceCallback* c) { c->OnVoiceProcessingPassEnd(); });
}
