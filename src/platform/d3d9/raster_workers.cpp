#include "platform/d3d9/raster_workers.h"

#include "platform/win32/thread.h"

namespace raster::detail {
namespace {

// Enough batches in flight to keep the workers busy while the producer fills the next ones
// (two frames of 30,000 sprites), few enough to bound the memory a fast producer can queue
// (about 1.5 MB a full batch).
constexpr size_t kMaxBatches = 8;

}  // namespace

WorkerPool::WorkerPool(unsigned threads, SpanFunction shade) : shade_(shade), count_(threads) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < count_; ++i) threads_.push_back(StartThread([this, i] { Run(i); }));
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

Batch* WorkerPool::Acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (free_.empty() && batches_.size() < kMaxBatches) {
    batches_.push_back(std::make_unique<Batch>());
    return batches_.back().get();
  }
  done_.wait(lock, [this] { return !free_.empty(); });
  Batch* b = free_.back();
  free_.pop_back();
  return b;
}

void WorkerPool::Submit(Batch* batch) {
  batch->workersLeft.store(count_, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(batch);
    ++submitted_;
  }
  work_.notify_all();
}

bool WorkerPool::Drawn(uint64_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  return base_ >= count;
}

void WorkerPool::WaitDrawn(uint64_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this, count] { return base_ >= count; });
}

void WorkerPool::RetireFinished() {
  // Workers draw batches in order, so batches finish in order too.
  while (!queue_.empty() && queue_.front()->workersLeft.load(std::memory_order_acquire) == 0) {
    queue_.front()->Clear();
    free_.push_back(queue_.front());
    queue_.pop_front();
    ++base_;
  }
}

void WorkerPool::Run(unsigned worker) {
  OwnRows own(worker, count_);
  uint64_t next = 0;
  for (;;) {
    Batch* batch;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [&] { return stop_ || next < submitted_; });
      if (next >= submitted_) return;  // stopping with nothing left
      batch = queue_[next - base_];
    }
    DrawBatchBands(*batch, own, shade_);
    ++next;
    if (batch->workersLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        RetireFinished();
      }
      done_.notify_all();
    }
  }
}

}  // namespace raster::detail
