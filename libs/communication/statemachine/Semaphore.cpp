/*
 * Wraps a dispatch semaphore, which does the blocking, and keeps a readable count beside it under
 * a mutex.
 */
#include "statemachine/Semaphore.h"

#include <limits>

#include "platform/dispatch/DispatchSemaphore.h"

namespace velmo {

std::shared_ptr<Semaphore> Semaphore::create(int64_t count) {
  if (count < 0 || count > std::numeric_limits<long>::max())
    return nullptr;
  return std::shared_ptr<Semaphore>(new Semaphore(count));
}

Semaphore::Semaphore(int64_t count)
    : count_(count),
      defaultCount_(count),
      sem_(std::make_unique<platform::DispatchSemaphore>(static_cast<long>(count))) {}

Semaphore::~Semaphore() = default;

uint32_t Semaphore::waitTimeout(std::optional<platform::DispatchTime> deadline) {
  if (deadline) {
    if (sem_->wait(*deadline) != platform::DispatchTimeoutResult::success)
      return kWaitTimeout;
  } else {
    sem_->wait();
  }
  // Locked only after the wait, since a waiter holding the mutex would block the signal() it is
  // waiting for.
  std::lock_guard lock(mutex_);
  --count_;
  return kWaitSuccess;
}

void Semaphore::signal() {
  {
    std::lock_guard lock(mutex_);
    if (count_ == std::numeric_limits<int64_t>::max())
      return;
    // Counted before the unit is released, so the decrement of a waiter woken by it comes after
    // this increment.
    ++count_;
  }
  sem_->signal();
}

void Semaphore::reset() {
  std::lock_guard lock(mutex_);
  // A deadline that has passed already takes what is there without waiting.
  const platform::DispatchTime past = platform::DispatchTime::now() + platform::Duration(-1);
  // For a semaphore made with 2 that now holds 3, this loop takes 3 units, the next one gives back
  // 2, and count_ becomes 2.
  while (sem_->wait(past) == platform::DispatchTimeoutResult::success) {
  }
  for (int64_t i = 0; i < defaultCount_; ++i)
    sem_->signal();
  count_ = defaultCount_;
}

int64_t Semaphore::count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace velmo
