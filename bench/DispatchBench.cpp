// Cost of the dispatch queues against a plain mutex-and-condition-variable hand-off to one
// worker thread, the least a queue can do.
//   *AsyncBatch: add 1000 small items, then wait until all ran; items/s is the figure.
//   *RoundTrip: hand one item over and wait for it to have run.
//   DispatchSyncIdleQueue: `sync` onto an idle queue (runs on the caller, no thread switch).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"

namespace dispatch_bench {

namespace {

constexpr int kBatch = 1000;

// The baseline: one worker thread fed through a mutex, a condition variable and a deque.
class HandOff {
 public:
  HandOff() : worker_([this] { run(); }) {}
  ~HandOff() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_one();
    worker_.join();
  }
  void post(std::function<void()> f) {
    {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(f));
    }
    cv_.notify_one();
  }
  // Waits until everything posted so far has run.
  void drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return items_.empty() && !running_; });
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      cv_.wait(lock, [this] { return stop_ || !items_.empty(); });
      if (items_.empty())
        return;
      auto f = std::move(items_.front());
      items_.pop_front();
      running_ = true;
      lock.unlock();
      f();
      lock.lock();
      running_ = false;
      if (items_.empty())
        idle_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_, idle_;
  std::deque<std::function<void()>> items_;
  bool running_ = false;
  bool stop_ = false;
  std::thread worker_;
};

void BaselineAsyncBatch(benchmark::State& state) {
  HandOff handOff;
  uint64_t counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      handOff.post([&counter] { ++counter; });
    handOff.drain();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BaselineAsyncBatch)->Name("DispatchBench/BaselineAsyncBatch")->UseRealTime();

void DispatchAsyncBatch(benchmark::State& state) {
  auto q = platform::DispatchQueue::create("bench.serial");
  uint64_t counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      q->async([&counter] { ++counter; });
    q->sync([] {});
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(DispatchAsyncBatch)->Name("DispatchBench/DispatchAsyncBatch")->UseRealTime();

void BaselineRoundTrip(benchmark::State& state) {
  HandOff handOff;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  for (auto _ : state) {
    handOff.post([&] {
      std::lock_guard lock(m);
      done = true;
      cv.notify_one();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
    done = false;
  }
}
BENCHMARK(BaselineRoundTrip)->Name("DispatchBench/BaselineRoundTrip")->UseRealTime();

void DispatchAsyncRoundTrip(benchmark::State& state) {
  auto q = platform::DispatchQueue::create("bench.roundtrip");
  platform::DispatchSemaphore done(0);
  for (auto _ : state) {
    q->async([&] { done.signal(); });
    done.wait();
  }
}
BENCHMARK(DispatchAsyncRoundTrip)->Name("DispatchBench/DispatchAsyncRoundTrip")->UseRealTime();

void DispatchSyncRoundTrip(benchmark::State& state) {
  // A queue kept busy by another thread's items: each sync waits for its turn and is handed the
  // queue by the worker that drains it.
  auto q = platform::DispatchQueue::create("bench.sync");
  uint64_t counter = 0;
  for (auto _ : state) {
    q->async([&counter] { ++counter; });
    q->sync([&counter] { ++counter; });
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(DispatchSyncRoundTrip)->Name("DispatchBench/DispatchSyncRoundTrip")->UseRealTime();

void DispatchSyncIdleQueue(benchmark::State& state) {
  auto q = platform::DispatchQueue::create("bench.idle");
  uint64_t counter = 0;
  for (auto _ : state)
    q->sync([&counter] { ++counter; });
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(DispatchSyncIdleQueue)->Name("DispatchBench/DispatchSyncIdleQueue")->UseRealTime();

}  // namespace

}  // namespace dispatch_bench
