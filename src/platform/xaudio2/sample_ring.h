// The samples on their way from the engine's callback thread to the device's real-time thread.
// One writer, one reader; positions only grow.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

class SampleRing {
 public:
  explicit SampleRing(size_t capacity) : samples_(capacity) {}

  // Copies `count` samples in, clipped to the device's range, once there is room for them.
  // Once `stop` is set it waits no more: what does not fit is dropped, never written over a
  // sample the reader has not taken.
  void Write(const float* samples, size_t count, const std::atomic<bool>& stop);
  // Copies up to `count` samples out, silence where none are waiting.
  void Fill(float* out, size_t count);

 private:
  std::vector<float> samples_;
  std::atomic<size_t> written_{0};
  std::atomic<size_t> read_{0};
};
