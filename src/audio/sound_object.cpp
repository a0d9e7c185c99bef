#include "audio/sound_object.h"

#include "host/datafile.h"
#include "host/fatal.h"
#include "platform/win32/timer.h"

SoundObject::~SoundObject() { fader.Join(); }

void SoundObject::Load(const char* name) {
  fader.Join();
  stream.ReleaseVoice();
  char path[MAX_FULL_PATH];
  uint32_t offset = 0, size = 0;
  if (!ResolveDataFile(name, path, &offset, &size)) {
    FatalError("ファイル\"%s\"が開けませんでした。", name);
  }
  stream.Open(path, offset, size);
}

void SoundObject::Play(bool loopIt, bool fadeIn, uint32_t ms) {
  // Playing a stream again replaces its voice: no fade may still hold it.
  if (stream.StartedSinceOpen()) fader.Join();
  {
    std::lock_guard<std::mutex> lock(voiceMutex_);
    if (stream.voice == nullptr) return;
    stream.StartPlayback(fadeIn ? 0.0f : volume, loopIt);
    if (stream.voice == nullptr || !fadeIn) return;
  }
  uint32_t now = timeGetTime();
  uint32_t end = now + ms;
  if (end >= now) fader.Start(now, end, false, this);
}

void SoundObject::Stop() {
  fader.Join();
  stream.ReleaseVoice();
}

void SoundObject::FadeOut(uint32_t ms) {
  {
    std::lock_guard<std::mutex> lock(voiceMutex_);
    if (stream.voice == nullptr) return;
  }
  uint32_t now = timeGetTime();
  uint32_t end = now + ms;
  if (end >= now) fader.Start(now, end, true, this);
}

void SoundObject::Pause() {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  if (stream.voice != nullptr) stream.voice->Stop(XAUDIO2_PLAY_TAILS, XAUDIO2_COMMIT_NOW);
}

void SoundObject::Resume() {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  if (stream.voice != nullptr) stream.voice->Start(0, XAUDIO2_COMMIT_NOW);
}

void SoundObject::SetVolume(float v) {
  volume = v;
  SetVoiceVolume(v);
}

bool SoundObject::IsPlaying() {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  return stream.voice != nullptr && stream.playing;
}

void SoundObject::SetVoiceVolume(float v) {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  if (stream.voice != nullptr) stream.voice->SetVolume(v, XAUDIO2_COMMIT_NOW);
}

void SoundObject::ReleaseVoiceFromFade() {
  std::lock_guard<std::mutex> lock(voiceMutex_);
  stream.ReleaseVoice();
}
