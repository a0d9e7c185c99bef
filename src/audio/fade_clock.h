// The clock fades run on: the 32-bit millisecond timer counted on past its wraps in 64 bits,
// so a fade whose end lies beyond a wrap (every 49.7 days of uptime) still ends.
#pragma once

#include <cstdint>

class FadeClock {
 public:
  explicit FadeClock(uint32_t reading) : last_(reading), now_(reading) {}

  // Milliseconds for a new reading of the timer; readings come less than a wrap apart.
  int64_t Now(uint32_t reading) {
    now_ += static_cast<uint32_t>(reading - last_);
    last_ = reading;
    return now_;
  }

 private:
  uint32_t last_;
  int64_t now_;
};
