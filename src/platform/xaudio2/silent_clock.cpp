#include <time.h>

#include <cstdint>

#include "platform/xaudio2/output.h"

namespace {

// After a stall longer than this the clock starts afresh instead of rushing to catch up.
constexpr int64_t kMaxLagNanoseconds = 200000000;

int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

class SilentClock final : public AudioOutput {
 public:
  SilentClock(int channels, int sampleRate) : AudioOutput(channels, sampleRate) {}

  void Write(const float*, int count, const std::atomic<bool>&) override {
    if (!started_) {
      origin_ = Now();
      started_ = true;
    }
    framesWritten_ += count;
    // Whole seconds move into the origin, so the product below stays small for ever.
    if (framesWritten_ >= SampleRate()) {
      origin_ += 1000000000;
      framesWritten_ -= SampleRate();
    }
    int64_t due = origin_ + framesWritten_ * 1000000000 / SampleRate();
    int64_t now = Now();
    if (now - due > kMaxLagNanoseconds) {
      origin_ = now;
      framesWritten_ = 0;
      return;
    }
    timespec until{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
  }

 private:
  bool started_ = false;
  int64_t origin_ = 0;
  int64_t framesWritten_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSilentClock(int channels, int sampleRate) {
  return std::make_unique<SilentClock>(channels > 0 ? channels : 2,
                                       sampleRate > 0 ? sampleRate : 44100);
}
