#include "audio/ogg_streaming.h"

#include "audio/audio_engine.h"
#include "audio/loop_points.h"
#include "host/fatal.h"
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
    FatalError("ファイル\"%s\"が開けませんでした。", path);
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
  return true;
}

void OggStreaming::CreateVoice() {
  voice = nullptr;
  if (gXAudio2 == nullptr ||
      FAILED(gXAudio2->CreateSourceVoice(&voice, &format, 0, 2.0f, this, nullptr, nullptr))) {
    voice = nullptr;
  }
  ended = false;
  loop = false;
  DecodeNextBuffer();
}

void OggStreaming::DestroyVoice() {
  if (voice == nullptr) return;
  voice->Stop(0);
  voice->DestroyVoice();
  voice = nullptr;
}

void OggStreaming::DecodeNextBuffer() {
  std::vector<uint8_t>& buffer = buffers.emplace_back(chunkBytes, 0);
  if (ended) {
    tailCount += 1;
    return;
  }
  int64_t limit = chunkBytes;
  if (loopLength > 0) {
    // Frames to the loop end in 32-bit arithmetic, as the loop points are 32-bit.
    auto frames =
        static_cast<int32_t>(static_cast<uint32_t>(loopStart) + static_cast<uint32_t>(loopLength) -
                             static_cast<uint32_t>(ov_pcm_tell(&vorbisFile)));
    int64_t bytes = int64_t{frames} * info->channels * 2;
    if (bytes < chunkBytes) limit = bytes;
  }
  int32_t got = 0;
  bool justWrapped = false;  // nothing decoded since the last wrap to the loop start
  while (got < chunkBytes) {
    if (got < limit) {
      int bitstream = 0;
      long r = ov_read(&vorbisFile, reinterpret_cast<char*>(buffer.data()) + got,
                       static_cast<int>(limit - got), 0, 2, 1, &bitstream);
      if (r > 0) {
        got += static_cast<int32_t>(r);
        justWrapped = false;
        continue;
      }
      // A hole in the data is skipped; the decoder has moved past it.
      if (r == OV_HOLE) continue;
    }
    // The end of the data, the loop end, or a stream the decoder cannot go on with.
    if (loop && !justWrapped && ov_pcm_seek(&vorbisFile, loopStart) == 0) {
      limit = chunkBytes;
      justWrapped = true;
      continue;
    }
    ended = true;
    break;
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
  if (startedSinceOpen_) {
    // The voice holds buffers already: play again from the beginning on a fresh voice.
    DestroyVoice();
    buffers.clear();
    playing = false;
    if (ov_pcm_seek(&vorbisFile, 0) != 0) return;
    CreateVoice();
    if (voice == nullptr) return;
  }
  if (loopIt && ended && !startedSinceOpen_ && ov_pcm_seek(&vorbisFile, 0) == 0) {
    // The first buffer, decoded before the loop flag was known, met the loop end and was
    // left silent after it: decode it again looping, so no gap opens there.
    buffers.clear();
    loop = true;
    ended = false;
    DecodeNextBuffer();
  }
  voice->SetVolume(volume, XAUDIO2_COMMIT_NOW);
  loop = loopIt;
  playing = true;
  ended = false;
  tailCount = 0;
  startedSinceOpen_ = true;
  SubmitLastBuffer();
  voice->Start(0, XAUDIO2_COMMIT_NOW);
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
