// Bounded waits for what another process does.
#pragma once

#include <chrono>
#include <thread>

// A sanitizer makes every program it builds several times slower, the program under test as
// much as the test: the build sets by how much (HALVRIN_TEST_WAIT_FACTOR), and every bounded
// wait of the tests grows by that, so that a limit means the same in every build.
constexpr int ScaledSeconds(int seconds) { return seconds * HALVRIN_TEST_WAIT_FACTOR; }

// Tries until `done` holds, for `seconds` at most (scaled for the build); whether it held.
template <typename Done>
bool WaitUntil(Done&& done, int seconds = 30) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(ScaledSeconds(seconds));
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
