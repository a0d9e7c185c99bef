/*
 * Owns one movie's decoder record, lock and decoder thread. Open reads and checks the header, then
 * creates the decoder and the lock. Start runs DecodeLoop on a new thread. The main thread polls
 * IsPlaying and IsFrameReady and takes frames with the Copy methods, which go through TakeFrame
 * under the lock. Stop asks the thread to end, joins it, then destroys the lock and the decoder.
 * Start, Stop, the queries and TakeFrame all check decoder first, because the lock exists only
 * between a successful Open and Stop.
 */
#include "movie/kvf_movie.h"

#include <cstdio>
#include <cstring>

#include "host/fatal.h"
#include "movie/kvf_format.h"
#include "platform/win32/files.h"
#include "platform/win32/thread.h"
#include "platform/win32/thread_priority.h"

namespace {

DWORD KvfDecodeThreadProc(void* movie) {
  static_cast<KvfMovie*>(movie)->DecodeLoop();
  return 0;
}

}  // namespace

bool KvfMovie::Open(const char* path, uint32_t memberOffset) {
  // The length check keeps the strcpy below inside decoder->path, terminator included.
  if (std::strlen(path) >= sizeof KvfDecoder::path) return false;
  FILE* stream = FileOpen(path, "rb");
  if (stream == nullptr) return false;
  KvfHeader header{};
  // ReadKvfHeader closes the stream on every path, so no return from here on leaves it open.
  if (!ReadKvfHeader(stream, memberOffset, &header)) return false;
  // A movie that did not open has no size, whatever its header claims.
  if (!KvfHeaderPlayable(header)) return false;
  width = header.width;
  height = header.height;
  decoder = new KvfDecoder{};
  std::strcpy(decoder->path, path);
  decoder->archiveOffset = memberOffset;
  decoder->headerSize = header.headerSize;
  decoder->width = header.width;
  decoder->height = header.height;
  decoder->fps = header.fps;
  decoder->frameCount = header.frameCount;
  loop = false;
  // The lock is created only once the header is accepted, so after a failed Open the decoder stays
  // null and Stop has nothing to delete.
  InitializeCriticalSection(&lock);
  playing = false;
  frameReady = false;
  return true;
}

void KvfMovie::Start(bool loopFlag, bool alphaFlag) {
  if (decoder == nullptr) FatalError("デコーダが初期化されずに再生されました。");
  loop = loopFlag;
  alpha = alphaFlag;
  // Returning here leaves the running thread untouched; it reads the new loop flag when it reaches
  // the last frame.
  if (IsPlaying()) return;
  // A thread whose run has already ended still holds an open handle. It is joined and closed
  // before a new thread replaces it.
  if (thread != nullptr) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
  }
  // The frame an earlier run left is not shown by this one.
  frameReady = false;
  // No thread runs at this point, so no lock is needed. Setting playing before the thread exists
  // makes IsPlaying true as soon as Start returns, so a caller's wait loop cannot end before the
  // first frame.
  playing = true;
  thread = CreateThread(nullptr, 4096, KvfDecodeThreadProc, this, 0, nullptr);
  if (thread == nullptr) {
    playing = false;
    FatalError("動画を再生するスレッドを開始できませんでした。");
  }
  SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL);
}

void KvfMovie::Stop() {
  if (decoder == nullptr || stopRequested) return;
  EnterCriticalSection(&lock);
  stopRequested = true;
  LeaveCriticalSection(&lock);
  // The thread sees the flag at its next check, after at most one frame decode or one 10 ms pause
  // slice.
  if (thread != nullptr) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
  }
  // The lock is destroyed only after the join, because the thread takes it right up to its last
  // statement.
  DeleteCriticalSection(&lock);
  decoder->frame.Release();
  delete decoder;
  decoder = nullptr;
  playing = false;
}

bool KvfMovie::IsPlaying() {
  if (decoder == nullptr) return false;
  EnterCriticalSection(&lock);
  bool result = playing;
  LeaveCriticalSection(&lock);
  return result;
}

bool KvfMovie::IsFrameReady() {
  if (decoder == nullptr) return false;
  EnterCriticalSection(&lock);
  bool result = frameReady;
  LeaveCriticalSection(&lock);
  return result;
}

template <typename Copy>
void KvfMovie::TakeFrame(Copy copy) {
  if (decoder == nullptr) return;
  EnterCriticalSection(&lock);
  // The last frame of a run that has ended stays available until the next start: a movie of
  // one frame is otherwise never seen.
  if (frameReady && decoder->frame.dc != nullptr) {
    frameReady = false;
    copy(decoder->frame);
  }
  LeaveCriticalSection(&lock);
}

void KvfMovie::CopyFrameOpaque(uint8_t* destination, int32_t pitch) {
  TakeFrame([&](const Bitmap& frame) {
    // Destination rows step by pitch and source rows by width x 4, because texture rows may be
    // padded. A 640-pixel frame reads 2560 bytes per row whatever the pitch is.
    auto rowBytes = static_cast<size_t>(frame.width) * 4;
    for (int32_t y = 0; y < frame.height; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(destination + static_cast<ptrdiff_t>(y) * pitch);
      const auto* in = reinterpret_cast<const uint32_t*>(frame.pixels + y * rowBytes);
      // The top byte of each little-endian pixel word is its fourth byte, the alpha, and the OR
      // sets it to 255.
      for (int32_t x = 0; x < frame.width; ++x) out[x] = in[x] | 0xFF000000u;
    }
  });
}

void KvfMovie::CopyFrameWithAlpha(uint8_t* destination, int32_t pitch) {
  TakeFrame([&](const Bitmap& frame) {
    // A 1280-pixel frame gives 640 output pixels, with the mask starting at byte 2560 of each row.
    // With an odd width the last column is never read.
    int32_t w = frame.width / 2;
    auto rowBytes = static_cast<size_t>(frame.width) * 4;
    for (int32_t y = 0; y < frame.height; ++y) {
      uint8_t* out = destination + static_cast<ptrdiff_t>(y) * pitch;
      const uint8_t* colour = frame.pixels + y * rowBytes;
      const uint8_t* mask = colour + static_cast<size_t>(w) * 4;
      for (int32_t x = 0; x < w; ++x, out += 4, colour += 4, mask += 4) {
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
        out[3] = mask[0];
      }
    }
  });
}
