// When frames fall due: every 1000/60 ms of the multimedia timer, on a fixed grid while the
// game keeps up, re-anchored when it falls a whole frame behind (missed frames are dropped).
#pragma once

#include <cstdint>

constexpr double kFrameStepMs = 1000.0 / 60.0;

// The timer read as 31 bits wraps every 2^31 ms; the loop counts on past the wrap so that a
// due time set before it is never out of reach after it.
class LoopClock {
 public:
  explicit LoopClock(uint32_t reading);
  // Milliseconds on the loop's own time line for a new reading of timeGetTime().
  double Now(uint32_t reading);

 private:
  uint32_t last_;  // the last reading, low 31 bits
  uint64_t now_;   // milliseconds on the loop's time line
};

enum class PassKind { Idle, IdleWithSleep, Frame };

class FrameSchedule {
 public:
  static constexpr uint64_t kIdlePassesWithoutSleep = 10;

  explicit FrameSchedule(double start) : due_(start + kFrameStepMs) {}
  // Decides one pass of the loop at the time `now` and moves the due time on for a frame.
  PassKind Pass(double now);
  double Due() const { return due_; }

 private:
  double due_;
  uint64_t idlePasses_ = 0;  // since the loop began; never reset
};
