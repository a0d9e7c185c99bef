// The native side of a KVF movie: a decoder thread reads and decodes its frames at the
// movie's frame rate and hands the newest one to the main thread through one slot guarded by
// the movie's lock. A frame not fetched before the next one is published is lost.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "graphics/bitmap.h"
#include "platform/win32/kernel.h"
#include "platform/win32/sync.h"

// What the decoder thread reads without the lock: everything but `frame` is fixed once made.
struct KvfDecoder {
  char path[MAX_FULL_PATH];
  uint32_t archiveOffset;
  uint32_t headerSize;
  int32_t width;
  int32_t height;
  double fps;
  int32_t frameCount;
  Bitmap frame;  // the newest decoded frame, B, G, R, 255; guarded by the movie's lock
};

class KvfMovie {
 public:
  KvfMovie() = default;
  ~KvfMovie() { Stop(); }
  KvfMovie(const KvfMovie&) = delete;
  KvfMovie& operator=(const KvfMovie&) = delete;

  // Reads the header of the movie at `memberOffset` of `path` and makes its decoder (and only
  // then takes its size: a movie that did not open is 0 x 0). False
  // when the file cannot be opened, is not a KVF movie, or announces no playable picture
  // (sides below 1 or past what JPEG holds, a frame rate that is not a positive finite
  // number, a negative frame count).
  bool Open(const char* path, uint32_t memberOffset);
  // Starts a playback from the first frame, or only changes the flags while one runs. A movie
  // without a decoder ends the program.
  void Start(bool loop, bool alpha);
  // Ends playback for good: waits for the decoder thread, then releases the decoder.
  void Stop();

  bool IsPlaying();
  bool IsFrameReady();
  // If a frame is ready, copies it into texture memory (row 0 at `destination`, `pitch` bytes
  // per row, room for the movie's width x height pixels) and marks it taken. The last frame of
  // a run that has ended is still ready until the next Start or Stop.
  void CopyFrameOpaque(uint8_t* destination, int32_t pitch);
  // The same for side-by-side alpha frames: only the left width / 2 pixels of each row are
  // written, the alpha taken from the blue byte of the right half.
  void CopyFrameWithAlpha(uint8_t* destination, int32_t pitch);

  // The decoder thread's work.
  void DecodeLoop();

  KvfDecoder* decoder = nullptr;
  HANDLE thread = nullptr;
  CRITICAL_SECTION lock{};
  bool stopRequested = false;
  bool playing = false;
  std::atomic<bool> loop{false};  // read by the decoder thread at the end of the movie
  bool frameReady = false;
  std::atomic<bool> alpha{false};
  int32_t width = 0;
  int32_t height = 0;

 private:
  // Runs `copy` on the ready frame under the lock, and marks it taken.
  template <typename Copy>
  void TakeFrame(Copy copy);
};
