#include "audio/ogg_streaming.h"

#include <algorithm>
#include <cstring>

#include "audio/audio_engine.h"
#include "audio/loop_points.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "platform/win32/files.h"

namespace {

constexpr int32_t kChunkBytes = 22000;

// 22000 bytes are whole frames for 1, 2, 4, 5 and 8 channels; for other counts the buffers
// are cut to whole frames, which is all a voice accepts.
int32_t ChunkBytesFor(int32_t blockAlign) {
  return blockAlign > 0 ? kChunkBytes - kChunkBytes % blockAlign : kChunkBytes;
}

}  // namespace

OggStreaming::OggStreaming() = default;

OggStreaming::~OggStreaming() {
  ReleaseVoice();
  CloseDecoder();
}

void OggStreaming::CloseDecoder() {
  if (source.file != nullptr) ov_clear(&vorbisFile);
}

void OggStreaming::Open(const char* path, uint32_t offset, uint32_t size) {
  FILE* file = FileOpen(path, "rb");
  if (file == nullptr || !OpenStream(file, offset, size)) {
    FatalError("ファイル\"%s\"が開けませんでした。", FileNameForMessage(path).text);
  }
}

bool OggStreaming::OpenStream(FILE* file, uint32_t offset, uint32_t size) {
  CloseDecoder();
  buffers.clear();
  info = nullptr;

  source.file = file;
  source.start = offset;
  source.size = size;
  source.position = 0;
  if (offset != 0) FileSeek(source.file, offset);

  if (ov_open_callbacks(&source, &vorbisFile, nullptr, 0, kOggSourceCallbacks) != 0) {
    // Not Ogg Vorbis, or its headers are damaged: the decoder left the file to us.
    OggSourceClose(&source);
    return false;
  }
  info = ov_info(&vorbisFile, -1);

  vorbis_comment* comments = ov_comment(&vorbisFile, -1);
  LoopPoints points = ReadLoopPoints(comments->user_comments, comments->comments);
  loopStart = points.start;
  loopLength = points.length;

  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(info->channels);
  format.nSamplesPerSec = static_cast<DWORD>(info->rate);
  format.nBlockAlign = static_cast<WORD>(info->channels * 2);
  format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
  format.wBitsPerSample = 16;
  format.cbSize = 18;
  chunkBytes = ChunkBytesFor(format.nBlockAlign);

  startedSinceOpen_ = false;
  CreateVoice();
  ended = false;
  loop = false;
  DecodeNextBuffer();
  return true;
}

void OggStreaming::CreateVoice() {
  if (gXAudio2 == nullptr ||
      FAILED(gXAudio2->CreateSourceVoice(&voice, &format, 0, 2.0f, this, nullptr, nullptr))) {
    voice = nullptr;
  }
}

void OggStreaming::DestroyVoice() {
  if (voice == nullptr) return;
  voice->Stop(0);
  voice->DestroyVoice();
  voice = nullptr;
}

bool OggStreaming::DecodeFromStart(bool loopIt) {
  if (ov_pcm_seek(&vorbisFile, 0) != 0) return false;
  buffers.clear();
  loop = loopIt;
  ended = false;
  tailCount = 0;
  DecodeNextBuffer();
  return true;
}

int64_t OggStreaming::BytesBeforeLoopEnd() {
  if (loopLength <= 0) return chunkBytes;
  // In 64 bits: a loop end beyond the int32 range lies past the stream's end, which then
  // stands for it.
  int64_t frames = int64_t{loopStart} + loopLength - ov_pcm_tell(&vorbisFile);
  return frames * format.nBlockAlign;
}

void OggStreaming::RepeatSection(std::vector<uint8_t>& buffer, int32_t sectionAt, int32_t got) {
  const int32_t section = got - sectionAt;
  int32_t copied = section;
  for (; got < chunkBytes; got += copied) {
    copied = std::min(section, chunkBytes - got);
    std::memcpy(buffer.data() + got, buffer.data() + sectionAt, static_cast<size_t>(copied));
  }
  // The next buffer goes on where the last copy stopped.
  if (copied < section &&
      ov_pcm_seek(&vorbisFile, int64_t{loopStart} + copied / format.nBlockAlign) != 0) {
    ended = true;
  }
}

void OggStreaming::DecodeNextBuffer() {
  std::vector<uint8_t>& buffer = buffers.emplace_back(chunkBytes, 0);
  if (ended) {
    tailCount += 1;
    return;
  }
  int32_t got = 0;
  int32_t sectionAt = -1;  // where the loop section began last in this buffer
  while (got < chunkBytes) {
    int64_t room = std::min<int64_t>(chunkBytes - got, BytesBeforeLoopEnd());
    if (room > 0) {
      int bitstream = 0;
      long r = ov_read(&vorbisFile, reinterpret_cast<char*>(buffer.data()) + got,
                       static_cast<int>(room), 0, 2, 1, &bitstream);
      if (r > 0) {
        got += static_cast<int32_t>(r);
        continue;
      }
      // A hole in the data is skipped; the decoder has moved past it.
      if (r == OV_HOLE) continue;
    }
    // The loop end, the end of the data, or a stream the decoder cannot go on with. Without
    // looping, or with nothing decoded since the wrap, the stream ends.
    if (!loop || got == sectionAt) {
      ended = true;
      return;
    }
    if (sectionAt >= 0) {
      // A whole section lies in this buffer: its copies fill the rest, where decoding would
      // seek once per section.
      RepeatSection(buffer, sectionAt, got);
      return;
    }
    if (ov_pcm_seek(&vorbisFile, loopStart) != 0) {
      ended = true;
      return;
    }
    sectionAt = got;
  }
}

void OggStreaming::SubmitLastBuffer() {
  XAUDIO2_BUFFER description{};
  description.Flags = XAUDIO2_END_OF_STREAM;
  description.AudioBytes = static_cast<UINT32>(buffers.back().size());
  description.pAudioData = buffers.back().data();
  voice->SubmitSourceBuffer(&description, nullptr);
}

void OggStreaming::ReleaseVoice() {
  DestroyVoice();
  loop = false;
  playing = false;
  loopStart = 0;
  loopLength = 0;
}

void OggStreaming::StartPlayback(float volume, bool loopIt) {
  if (voice == nullptr) return;
  const bool replay = startedSinceOpen_;
  if (replay) {
    // The voice holds buffers already: a fresh one plays from the beginning. The engine is
    // held still meanwhile, so the new start follows the old voice's last sample at once.
    gXAudio2->StopEngine();
    DestroyVoice();
    playing = false;
    if (DecodeFromStart(loopIt)) CreateVoice();
  } else if (loopIt && ended) {
    // The first buffer, decoded before the loop flag was known, met the loop end or the
    // stream's end and was left silent after it: decode it again looping.
    DecodeFromStart(true);
  }
  if (voice != nullptr) {
    voice->SetVolume(volume, XAUDIO2_COMMIT_NOW);
    // `ended` stays as the first buffer's decoding left it: a sound that ends within it stops
    // when the silent buffer after it starts, as a longer one does.
    loop = loopIt;
    playing = true;
    tailCount = 0;
    startedSinceOpen_ = true;
    SubmitLastBuffer();
    voice->Start(0, XAUDIO2_COMMIT_NOW);
  }
  if (replay) gXAudio2->StartEngine();
}

void OggStreaming::OnBufferStart(void*) {
  if (tailCount == 1) {
    voice->Stop(XAUDIO2_PLAY_TAILS, XAUDIO2_COMMIT_NOW);
    playing = false;
    return;
  }
  DecodeNextBuffer();
  SubmitLastBuffer();
}

void OggStreaming::OnBufferEnd(void*) {
  if (!buffers.empty()) buffers.pop_front();
}

void OggStreaming::OnVoiceError(void*, HRESULT) {
  FatalError("XAudioストリーミング再生のエラーが発生しました。");
}
