// The native side of a Sound: a stream, the sound's volume and its fader.
#pragma once

#include <cstdint>
#include <mutex>

#include "audio/ogg_streaming.h"
#include "audio/volume_fader.h"

class SoundObject final : public FadeTarget {
 public:
  SoundObject() = default;
  ~SoundObject();
  SoundObject(const SoundObject&) = delete;
  SoundObject& operator=(const SoundObject&) = delete;

  // Replaces whatever the sound held by the named data file; a name that resolves nowhere
  // is a fatal error.
  void Load(const char* name);
  // A fade-in of 0 ms or less starts at the sound's volume at once.
  void Play(bool loopIt, bool fadeIn, int32_t ms);
  // Sound#stop and Sound#delete: ends a running fade, then releases the voice.
  void Stop();
  // A fade of 0 ms or less releases the voice before it returns.
  void FadeOut(int32_t ms);
  void Pause();
  void Resume();
  void SetVolume(float v);
  bool IsPlaying();

  // From the fade thread.
  void SetFadeVolume(float v) override;
  void EndFadeOut() override;

  OggStreaming stream;
  float volume = 1.0f;
  VolumeFader fader;

 private:
  // Serialises the use of the voice between the main thread and the fade thread, which
  // releases it at the end of a fade-out.
  std::mutex voiceMutex_;
};
