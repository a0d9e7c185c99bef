// The worker threads: every batch passes through every worker in submission order, and each
// worker draws only the rows it owns, so the result does not depend on timing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d9/raster_batch.h"

namespace raster::detail {

class WorkerPool {
 public:
  WorkerPool(unsigned threads, SpanFunction shade);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // An empty batch to fill; waits while too many batches are still being drawn.
  Batch* Acquire();
  // Hands a filled batch to the workers.
  void Submit(Batch* batch);
  // Batches submitted so far; the producer's own count, read on its thread.
  uint64_t Submitted() const { return submitted_; }
  // Whether the first `count` batches submitted have been drawn.
  bool Drawn(uint64_t count);
  // Returns once the first `count` batches submitted have been drawn.
  void WaitDrawn(uint64_t count);
  // Returns once every submitted batch has been drawn.
  void Wait() { WaitDrawn(submitted_); }

 private:
  void Run(unsigned worker);
  void RetireFinished();  // with mutex_ held

  const SpanFunction shade_;
  const unsigned count_;
  std::mutex mutex_;
  std::condition_variable work_;  // workers: a batch was submitted, or stop
  std::condition_variable done_;  // producer: a batch was retired
  std::deque<Batch*> queue_;      // submitted and not yet drawn by all; front has number base_
  uint64_t base_ = 0;             // batches drawn by all
  uint64_t submitted_ = 0;
  std::vector<std::unique_ptr<Batch>> batches_;
  std::vector<Batch*> free_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace raster::detail
