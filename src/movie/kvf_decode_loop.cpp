// The decoder thread: frames are decoded outside the lock and published under it, at times
// start + i x period, absolute so that decoding time never makes the movie drift.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "graphics/bitmap_decoder.h"
#include "host/fatal.h"
#include "movie/kvf_format.h"
#include "movie/kvf_movie.h"
#include "platform/win32/files.h"
#include "platform/win32/timer.h"

namespace {

// The longest single pause, so that a stop request ends even the pause of a very slow movie.
constexpr double kPauseSliceMs = 10;

// Decoded pixels, B, G, R, 255, in a buffer kept for the whole playback; a frame whose size
// differs from the header's is decoded whole and only its overlap with the picture is shown.
class FrameBuffer : public PixelSink {
 public:
  bool Prepare(int32_t w, int32_t h) override {
    try {
      pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    } catch (const std::bad_alloc&) {
      return false;
    }
    width_ = w;
    height_ = h;
    return true;
  }
  uint8_t* Row(int32_t y) override {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
  }

  // Copies the overlap with `frame` into it.
  void CopyTo(Bitmap& frame) {
    int32_t rows = std::min(height_, frame.height);
    auto rowBytes = static_cast<size_t>(std::min(width_, frame.width)) * 4;
    for (int32_t y = 0; y < rows; ++y) {
      std::memcpy(frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.width) * 4,
                  Row(y), rowBytes);
    }
  }

 private:
  std::vector<uint8_t> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace

void KvfMovie::DecodeLoop() {
  KvfDecoder& d = *decoder;
  EnterCriticalSection(&lock);
  frameReady = false;
  LeaveCriticalSection(&lock);
  // The picture is made once the first frame has decoded, not from the header alone: a header
  // may announce any size, the data of a frame has to be there.
  bool pictureMade = false;

  const double period = 1000.0 / d.fps;
  const uint64_t firstRecord = uint64_t{d.archiveOffset} + d.headerSize;
  FILE* stream = FileOpen(d.path, "rb");
  FrameBuffer decoded;
  uint64_t record = firstRecord;
  int32_t i = 0;
  bool timed = false;  // whether `start` holds the time base of the current run
  DWORD start = 0;

  auto stopped = [this] {
    EnterCriticalSection(&lock);
    bool result = stopRequested;
    LeaveCriticalSection(&lock);
    return result;
  };
  while (stream != nullptr && !stopped()) {
    if (i == d.frameCount) {
      // A movie without frames has nothing to show again and again.
      if (!loop || d.frameCount == 0) break;
      record = firstRecord;
      i = 0;
      timed = false;
    }
    // A file that ends before its announced frames ends the playback.
    std::optional<DecodeResult> result = ReadKvfFrame(stream, &record, decoded);
    if (!result) break;
    if (*result != DecodeResult::Decoded) ReportImageFailure(*result, d.path);

    EnterCriticalSection(&lock);
    pictureMade = pictureMade || d.frame.Create(d.width, d.height);
    if (pictureMade) {
      decoded.CopyTo(d.frame);
      frameReady = true;
    }
    LeaveCriticalSection(&lock);
    if (!pictureMade) FatalError("動画を再生するためのメモリが足りません。");

    DWORD now = timeGetTime();
    if (!timed) {
      timed = true;
      start = now;
    } else {
      // Unsigned differences keep the schedule through a wrap of the millisecond timer.
      double wait = std::trunc(i * period) - static_cast<double>(now - start);
      if (wait <= 0) Sleep(1);
      while (wait > 0 && !stopped()) {
        Sleep(static_cast<DWORD>(std::min(wait, kPauseSliceMs)));
        wait = std::trunc(i * period) - static_cast<double>(timeGetTime() - start);
      }
    }
    ++i;
  }
  if (stream != nullptr) std::fclose(stream);
  EnterCriticalSection(&lock);
  playing = false;
  LeaveCriticalSection(&lock);
}
