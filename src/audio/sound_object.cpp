/*
 * Drives a sound's stream and fader from the main thread, while the fade thread calls back through
 * SetFadeVolume and EndFadeOut; every use of the voice on either side holds voiceMutex_. Fades are
 * always joined or started with the mutex released. The fade thread takes the same mutex on each
 * step, so joining while holding it could wait forever.
 */
#include "audio/sound_object.h"

#include "host/datafile.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "platform/win32/timer.h"

// Waits for the fade thread so that it never calls into a destroyed object.
SoundObject::~SoundObject() { fader.Join(); }

void SoundObject::Load(const char* name) {
  fader.Join();
  stream.ReleaseVoice();
  char path[MAX_FULL_PATH];
  uint32_t offset = 0, size = 0;
  if (!ResolveDataFile(name, path, &offset, &size)) {
    FatalError("ファイル\"%s\"が開けませんでした。", FileNameForMessage(name).text);
  }
  stream.Open(path, offset, size);
}

void SoundObject::Play(bool loopIt, bool fadeIn, int32_t ms) {
  // Playing a stream again replaces its voice, and a fade-in replaces a running fade: no fade
  // may still hold the voice.
  if (fadeIn || stream.StartedSinceOpen()) fader.Join();
  const bool fading = fadeIn && ms > 0;
  {
    std::lock_guard<std::mutex> lock(voiceMutex_);
    if (stream.voice == nullptr) return;
    // A fade-in starts the voice silent, and the fader then raises it to volume.
    stream.StartPlayback(fading ? 0.0f : volume, loopIt);
    // When StartPlayback leaves no voice, no fade is started.
    if (stream.voice == nullptr || !fading) return;
  }
  fader.Start(timeGetTime(), ms, false, volume, this);
}

void SoundObject::Stop() {
  fader.Join();
  std::lock_guard<std::mutex> lock(voiceMutex_);
  stream.ReleaseVoice();
}

void SoundObject::FadeOut(int32_t ms) {
  {
    std::lock_guard<std::mutex> lock(voiceMutex_);
    if (stream.voice == nullptr) return;
  }
  // A length of 0 or less stops at once, without a fade thread.
  if (ms <= 0) {
    Stop();
    return;
  }
  fader.Start(timeGetTime(), ms, true, volume, this);
}

void SoundObject::Pause() {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  // XAUDIO2_PLAY_TAILS lets effect tails finish; Start in Resume continues from the position where
  // the voice stopped.
  if (stream.voice != nullptr) stream.voice->Stop(XAUDIO2_PLAY_TAILS, XAUDIO2_COMMIT_NOW);
}

void SoundObject::Resume() {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  if (stream.voice != nullptr) stream.voice->Start(0, XAUDIO2_COMMIT_NOW);
}

void SoundObject::SetVolume(float v) {
  // A running fade keeps the volume it was started with, so its next step overrides this one.
  volume = v;
  SetFadeVolume(v);
}

bool SoundObject::IsPlaying() {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  return stream.voice != nullptr && stream.playing;
}

void SoundObject::SetFadeVolume(float v) {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  if (stream.voice != nullptr) stream.voice->SetVolume(v, XAUDIO2_COMMIT_NOW);
}

void SoundObject::EndFadeOut() {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  stream.ReleaseVoice();
}
