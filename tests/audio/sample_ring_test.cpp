// The ring between the engine's callback thread and the device: what the device plays is what
// was written, in order, and nothing is written over a sample it has not played yet.
#include "platform/xaudio2/sample_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Samples numbered from `first`, small enough to pass the clipping unchanged.
std::vector<float> Numbered(int first, int count) {
  std::vector<float> samples;
  for (int i = 0; i < count; ++i) samples.push_back(static_cast<float>(first + i) / 65536.0f);
  return samples;
}

std::vector<float> Played(SampleRing& ring, size_t count) {
  std::vector<float> out(count);
  ring.Fill(out.data(), count);
  return out;
}

TEST(SampleRing, PlaysWhatWasWrittenThenSilence) {
  SampleRing ring(8);
  std::atomic<bool> stop{false};
  ring.Write(Numbered(1, 6).data(), 6, stop);
  EXPECT_EQ(Played(ring, 4), Numbered(1, 4));
  std::vector<float> rest = Numbered(5, 2);
  rest.resize(4, 0.0f);
  EXPECT_EQ(Played(ring, 4), rest);
}

// At the engine's stop the writer waits no longer for room: what does not fit is dropped
// instead of overwriting what the device is still to play.
TEST(SampleRing, AtStopWhatDoesNotFitIsDropped) {
  struct Case {
    int playedBefore;  // of 8 written into a ring of 8
    std::vector<float> heard;
  };
  std::vector<float> all = Numbered(1, 8);
  std::vector<float> partly = Numbered(5, 4);
  std::vector<float> tail = Numbered(101, 4);
  partly.insert(partly.end(), tail.begin(), tail.end());
  for (const Case& c : std::vector<Case>{{0, all}, {4, partly}}) {
    SampleRing ring(8);
    std::atomic<bool> stop{false};
    ring.Write(Numbered(1, 8).data(), 8, stop);
    Played(ring, static_cast<size_t>(c.playedBefore));
    stop.store(true);
    ring.Write(Numbered(101, 8).data(), 8, stop);
    EXPECT_EQ(Played(ring, c.heard.size()), c.heard) << c.playedBefore << " played before";
    EXPECT_EQ(Played(ring, 1), std::vector<float>{0.0f}) << c.playedBefore << " played before";
  }
}

// A device thread plays while the writer runs far ahead, waiting for room and then stopping:
// every sample heard is one written, in order, each heard once, and while waiting none is
// lost. ThreadSanitizer sees any write into a sample the device has not played.
TEST(SampleRing, ADevicePlayingAlongHearsTheWrittenOrder) {
  constexpr int kBlock = 16;
  constexpr int kWaitingBlocks = 32;
  constexpr int kStoppedBlocks = 32;
  SampleRing ring(4 * kBlock);
  std::atomic<bool> stop{false};
  std::atomic<bool> written{false};
  std::vector<float> heard;
  std::thread device([&] {
    // Once everything is written, plays on until the ring is empty.
    for (;;) {
      bool last = written.load();
      size_t before = heard.size();
      for (float sample : Played(ring, kBlock / 2)) {
        if (sample != 0.0f) heard.push_back(sample);
      }
      if (last && heard.size() == before) return;
      std::this_thread::yield();
    }
  });
  int next = 1;
  for (int i = 0; i < kWaitingBlocks + kStoppedBlocks; ++i, next += kBlock) {
    if (i == kWaitingBlocks) stop.store(true);
    ring.Write(Numbered(next, kBlock).data(), kBlock, stop);
    // Paced like the engine's passes, so that the device plays between two writes.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  written.store(true);
  device.join();
  std::vector<float> waited = Numbered(1, kWaitingBlocks * kBlock);
  ASSERT_GE(heard.size(), waited.size());
  EXPECT_TRUE(std::equal(waited.begin(), waited.end(), heard.begin()));
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
  EXPECT_TRUE(std::adjacent_find(heard.begin(), heard.end()) == heard.end());
}

}  // namespace
