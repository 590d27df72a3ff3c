// MBRTEventWatcher: counts the events of one watched device and calls its block each time the
// count has reached the threshold; a repeating timer sets the count back to 0, so the block fires
// only when events come faster than the threshold per interval. Once reached, every further event
// of the same interval calls the block again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {
class DispatchQueue;
class Timer;
}  // namespace platform

namespace velmo {

class MBRTEventWatcher : public std::enable_shared_from_this<MBRTEventWatcher> {
 public:
  using ThresholdExceededBlock = std::function<void(int64_t count)>;

  explicit MBRTEventWatcher(int64_t threshold) : mThreshold(threshold) {}
  ~MBRTEventWatcher();

  void setEventThresholdExceededBlock(ThresholdExceededBlock block);
  // The timer runs on the queue (nullptr: the main run loop).
  void startResetIntervalTimer(double seconds,
                               const std::shared_ptr<platform::DispatchQueue>& queue = nullptr);
  void stopResetIntervalTimer();
  void resetEventCount();
  void incrementEventCount();

  int64_t eventCount() const;
  int64_t threshold() const { return mThreshold; }

 private:
  mutable std::mutex mutex_;
  ThresholdExceededBlock eventThresholdExceededBlock;
  int64_t eventCount_ = 0;
  std::shared_ptr<platform::Timer> timer;
  const int64_t mThreshold;
};

}  // namespace velmo
