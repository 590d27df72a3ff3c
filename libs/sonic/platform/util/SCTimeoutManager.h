// SCTimeoutManager: the time-out of one reception. start arms (or re-arms) a task that runs the
// action after the given milliseconds on the global queue, unless the manager has been stopped
// or is gone by then; stop disarms it for good.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {
class DispatchQueue;
class DispatchWorkItem;
}  // namespace platform

namespace sonolink {

class SCTimeoutManager : public std::enable_shared_from_this<SCTimeoutManager> {
 public:
  static std::shared_ptr<SCTimeoutManager> initWith(std::function<void()> execTimeoutBlock);

  void start(int64_t msec);
  void stop();
  bool isStopped() const { return isStopped_.load(); }

 private:
  explicit SCTimeoutManager(std::function<void()> execTimeoutBlock);

  std::atomic<bool> isStopped_{false};
  std::shared_ptr<platform::DispatchQueue> handler_;
  std::mutex mutex_;
  std::shared_ptr<platform::DispatchWorkItem> timeoutBlock_;
  const std::function<void()> execTimeoutBlock_;
};

}  // namespace sonolink
