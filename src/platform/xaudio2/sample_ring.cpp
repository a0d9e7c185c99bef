/*
 * Passes samples from one writer thread to one reader thread through a fixed buffer. Positions are
 * ever-growing counters, the slot is position modulo capacity, and the room is capacity minus
 * (written minus read). For example, with capacity 8, written 10 and read 5, there are 3 free
 * slots.
 */
#include "platform/xaudio2/sample_ring.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(2);

float Clip(float x) {
  // NaN fails both comparisons and yields 0, while -2 yields -1.
  if (!(x > -1.0f)) return x < 0.0f ? -1.0f : 0.0f;  // NaN is silence
  return x < 1.0f ? x : 1.0f;
}

}  // namespace

void SampleRing::Write(const float* samples, size_t count, const std::atomic<bool>& stop) {
  const size_t at = written_.load();
  // Only this thread moves `written_`; the room can only grow while it waits.
  size_t room = samples_.size() - (at - read_.load());
  while (room < count && !stop.load()) {
    std::this_thread::sleep_for(kPollInterval);
    room = samples_.size() - (at - read_.load());
  }
  // Only after stop can the room be short, and the excess samples are dropped.
  count = std::min(count, room);
  for (size_t i = 0; i < count; ++i) samples_[(at + i) % samples_.size()] = Clip(samples[i]);
  // Published after the copy, so the reader never takes a slot that has not been filled yet.
  written_.store(at + count);
}

void SampleRing::Fill(float* out, size_t count) {
  size_t at = read_.load();
  size_t available = std::min(count, written_.load() - at);
  for (size_t i = 0; i < available; ++i) out[i] = samples_[(at + i) % samples_.size()];
  std::fill(out + available, out + count, 0.0f);
  read_.store(at + available);
}
