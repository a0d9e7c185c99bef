// One Ogg Vorbis stream played through one source voice, decoded a buffer at a time from the
// voice's own callbacks, with loop points from the stream's comments.
#pragma once

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "audio/ogg_source.h"
#include "platform/xaudio2.h"

class OggStreaming : public IXAudio2VoiceCallback {
 public:
  OggStreaming();
  virtual ~OggStreaming();
  OggStreaming(const OggStreaming&) = delete;
  OggStreaming& operator=(const OggStreaming&) = delete;

  // Opens the stream at (offset, size) of the file, reads the loop points, creates the voice
  // and decodes the first buffer. A file that cannot be opened, or holds no Ogg Vorbis
  // stream, is a fatal error.
  void Open(const char* path, uint32_t offset, uint32_t size);
  // The same over an open file, which the stream takes over (closing it on failure); false
  // when it holds no Ogg Vorbis stream.
  bool OpenStream(FILE* file, uint32_t offset, uint32_t size);
  void DecodeNextBuffer();
  void SubmitLastBuffer();
  void ReleaseVoice();

  // The owner's start of playback: volume, flags, the newest buffer queued, voice started.
  // A stream that was already started since it was opened plays again from its beginning,
  // on a fresh voice.
  void StartPlayback(float volume, bool loopIt);
  // StartPlayback will then replace the voice.
  bool StartedSinceOpen() const { return startedSinceOpen_; }

  void OnVoiceProcessingPassStart(UINT32) override {}
  void OnVoiceProcessingPassEnd() override {}
  void OnStreamEnd() override {}
  void OnBufferStart(void* context) override;
  void OnBufferEnd(void* context) override;
  void OnLoopEnd(void*) override {}
  void OnVoiceError(void* context, HRESULT error) override;

  std::atomic<bool> loop{false};
  std::atomic<bool> playing{false};
  std::atomic<bool> ended{false};
  std::atomic<int32_t> tailCount{0};
  int32_t loopStart = 0;
  int32_t loopLength = 0;
  WAVEFORMATEX format{};
  IXAudio2SourceVoice* voice = nullptr;
  std::deque<std::vector<uint8_t>> buffers;
  int32_t chunkBytes = 22000;
  OggVorbis_File vorbisFile{};
  vorbis_info* info = nullptr;
  OggSource source{};

 private:
  // With no callback of the voice able to run.
  void CreateVoice();
  void DestroyVoice();
  void CloseDecoder();
  // With no callback of the voice able to run: the only buffer is decoded afresh from the
  // stream's beginning with the loop flag in force. False when the decoder cannot go back.
  bool DecodeFromStart(bool loopIt);
  // Bytes the decoder may deliver before it reaches the loop end.
  int64_t BytesBeforeLoopEnd();
  // Fills the buffer from `got` on with copies of the loop section at [sectionAt, got).
  void RepeatSection(std::vector<uint8_t>& buffer, int32_t sectionAt, int32_t got);

  bool startedSinceOpen_ = false;
};
