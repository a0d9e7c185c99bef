// Bounded waits for what another process does.
#pragma once

#include <chrono>
#include <thread>

// Tries until `done` holds, for `seconds` at most; whether it held.
template <typename Done>
bool WaitUntil(Done&& done, int seconds = 30) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
