// AsyncStream: a stage with a worker thread of its own. put() queues the block (a second handle on
// the same buffer) and returns 0 at once: the queue has no bound and never blocks the producer.
// The worker takes one block per turn and runs process() on it outside the lock; the codes it
// returns go nowhere. shutdown() stops the worker after the block it is working on, joins it, and
// then shuts the downstream stages down; blocks still queued are released unprocessed, and blocks
// put later are queued and never processed. While blocks are queued or being processed the stage
// holds a platform::ExternalWork, so a virtual clock does not move on while the graph works.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "core/util/log/Log.h"
#include "core/util/stream/AbstractStream.h"
#include "platform/dispatch/ExternalWork.h"

namespace sonolink {

template <typename In, typename Out>
class AsyncStream : public AbstractStream<In, Out> {
 public:
  ~AsyncStream() override { stopWorker(); }

  int put(In& in) override {
    {
      std::lock_guard guard(lock);
      pending.push_back(in);
      notified = true;
      if (started && !busy && running.load(std::memory_order_acquire))
        busy = ::platform::ExternalWork::begin();
    }
    wakeUp.notify_one();
    return 0;
  }

  void shutdown() override {
    const void* self = static_cast<const void*>(this);
    Log::i(this->TAG(), "AsyncStream::shutdown start: %p", self);
    if (running.load(std::memory_order_acquire)) {
      running.store(false, std::memory_order_release);
      {
        std::lock_guard guard(lock);
        Log::i(this->TAG(), "Notify to %s", Stream::threadText(worker.get_id()).c_str());
        notified = true;
        wakeUp.notify_one();
      }
      if (worker.joinable() && worker.get_id() != std::this_thread::get_id()) {
        Log::i(this->TAG(), "Wait to finish %s", Stream::threadText(worker.get_id()).c_str());
        worker.join();
      } else {
        Log::e(this->TAG(), "Thread can't joinable");
      }
      releaseBusy();
    }
    Log::i(this->TAG(), "AsyncStream::shutdown end: %p", self);
    AbstractStream<In, Out>::shutdown();
  }

  const char* TAG() const override { return "AsyncStream"; }

 protected:
  void start() override {
    std::lock_guard guard(lock);
    if (started)
      return;
    started = true;
    worker = std::thread([this] { run(); });
  }

  void finish() override {
    if (worker.joinable())
      shutdown();
  }

  std::deque<In> pending;
  std::atomic<bool> running{true};
  std::mutex lock;
  std::condition_variable wakeUp;
  std::thread worker;
  bool notified = false;

 private:
  void run() {
    const void* self = static_cast<const void*>(this);
    std::string id = Stream::threadText(std::this_thread::get_id());
    Log::i(this->TAG(), "Thread start %s: %p", id.c_str(), self);
    while (running.load(std::memory_order_acquire)) {
      std::unique_lock guard(lock);
      if (pending.empty()) {
        wakeUp.wait(guard, [this] { return notified; });
        notified = false;
      }
      if (!running.load(std::memory_order_acquire))
        break;
      if (pending.empty())
        continue;
      In item = std::move(pending.front());
      pending.pop_front();
      guard.unlock();
      try {
        this->process(item);
      } catch (const std::exception& error) {
        Log::e(this->TAG(), "%s", error.what());
      }
      item = In();
      guard.lock();
      std::shared_ptr<::platform::ExternalWork> done;
      if (pending.empty())
        done = std::move(busy);
      guard.unlock();
    }
    Log::i(this->TAG(), "Thread end %s: %p", id.c_str(), self);
  }

  void releaseBusy() {
    std::shared_ptr<::platform::ExternalWork> done;
    std::lock_guard guard(lock);
    done = std::move(busy);
  }

  // Stops a worker that is still running when the stage goes without shutdown() (a stage made
  // outside makeStream); makeStream's owner shuts the stage down before it gets here.
  void stopWorker() {
    if (!worker.joinable())
      return;
    running.store(false, std::memory_order_release);
    {
      std::lock_guard guard(lock);
      notified = true;
    }
    wakeUp.notify_one();
    if (worker.get_id() != std::this_thread::get_id())
      worker.join();
    else
      worker.detach();
  }

  bool started = false;
  std::shared_ptr<::platform::ExternalWork> busy;
};

}  // namespace sonolink
