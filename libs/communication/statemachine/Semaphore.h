// Semaphore: a counting semaphore with an absolute deadline on the monotonic clock, which keeps
// its current count and the count it was made with (reset() returns to it).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/dispatch/DispatchTime.h"

namespace platform {
class DispatchSemaphore;
}

namespace velmo {

class Semaphore {
 public:
  static constexpr uint32_t kWaitSuccess = 0;
  static constexpr uint32_t kWaitTimeout = 13;

  // A semaphore holding `count` units; none for a negative count.
  static std::shared_ptr<Semaphore> create(int64_t count);
  ~Semaphore();
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Takes one unit, waiting until the deadline (none: without limit): 0 when a unit was taken,
  // 13 when the deadline came first.
  uint32_t waitTimeout(std::optional<platform::DispatchTime> deadline);
  // Gives one unit (nothing once the count is the largest signed 64-bit value).
  void signal();
  // Drops every available unit and gives back the count the semaphore was made with.
  void reset();

  int64_t count() const;
  int64_t defaultCount() const { return defaultCount_; }

 private:
  explicit Semaphore(int64_t count);

  mutable std::mutex mutex_;
  int64_t count_;
  const int64_t defaultCount_;
  std::unique_ptr<platform::DispatchSemaphore> sem_;
};

}  // namespace velmo
