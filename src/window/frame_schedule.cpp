/*
 * LoopClock turns wrapping timer readings into a steadily growing millisecond count, which
 * FrameSchedule compares with its due time.
 */
#include "window/frame_schedule.h"

namespace {

constexpr uint32_t kTimerMask = 0x7FFFFFFF;

}  // namespace

LoopClock::LoopClock(uint32_t reading) : last_(reading & kTimerMask), now_(last_) {}

double LoopClock::Now(uint32_t reading) {
  uint32_t masked = reading & kTimerMask;
  // Masking the difference gives the time elapsed across a wrap: a reading of 0x10 after
  // 0x7FFFFFF0 adds 32.
  now_ += (masked - last_) & kTimerMask;
  last_ = masked;
  return static_cast<double>(now_);
}

PassKind FrameSchedule::Pass(double now) {
  if (due_ >= now) {
    ++idlePasses_;
    return idlePasses_ > kIdlePassesWithoutSleep ? PassKind::IdleWithSleep : PassKind::Idle;
  }
  // A due time of 100 at now 105 moves to 116.67, staying on the grid; at now 120 it is
  // re-anchored to 136.67.
  due_ = now - due_ < kFrameStepMs ? due_ + kFrameStepMs : now + kFrameStepMs;
  return PassKind::Frame;
}
