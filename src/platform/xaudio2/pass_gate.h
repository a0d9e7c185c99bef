// Holds the mix still between two processing passes. A mutex with a condition variable rather
// than a timed lock, whose waits ThreadSanitizer could not follow.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class PassGate {
 public:
  // Waits until no pass runs and keeps new ones from starting until Release (at once when
  // already held). While a pass still runs, `waiting` is called every `slice`, with the gate
  // unlocked.
  template <typename Waiting>
  void Hold(std::chrono::milliseconds slice, Waiting waiting) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (held_) return;
    held_ = true;
    while (passRunning_) {
      if (changed_.wait_for(lock, slice, [this] { return !passRunning_; })) break;
      lock.unlock();
      waiting();
      lock.lock();
    }
  }

  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }

  // Around each pass: the start waits while the gate is held.
  void BeginPass() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !held_; });
    passRunning_ = true;
  }

  void EndPass() {
    std::lock_guard<std::mutex> lock(mutex_);
    passRunning_ = false;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool passRunning_ = false;
};
