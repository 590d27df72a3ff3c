/*
 * Counts events under a mutex, but copies the threshold block out and calls it after the mutex is
 * released, so the block may call back into the watcher. Replaced or stopped timers are likewise
 * swapped out under the mutex and invalidated outside it.
 */
#include "manager/MBRTEventWatcher.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {
constexpr const char* kMBRTEventWatcherTag = "MBRTEventWatcher";
}

// Reads the timer without the mutex, since no shared owner is left by now. The timer's block holds
// only a weak pointer and so cannot keep the watcher alive.
MBRTEventWatcher::~MBRTEventWatcher() {
  if (timer)
    timer->invalidate();
}

void MBRTEventWatcher::setEventThresholdExceededBlock(ThresholdExceededBlock block) {
  std::lock_guard lock(mutex_);
  eventThresholdExceededBlock = std::move(block);
}

void MBRTEventWatcher::startResetIntervalTimer(
    double seconds,
    const std::shared_ptr<platform::DispatchQueue>& queue) {
  MBRTDebugLog::d(kMBRTEventWatcherTag, "startResetIntervalTimer", __LINE__,
                  {"startEventDetection"});
  // Needs a watcher owned by a shared_ptr; otherwise the weak pointer is empty and the ticks reset
  // nothing.
  std::weak_ptr<MBRTEventWatcher> weak = weak_from_this();
  auto made = platform::Timer::scheduledTimer(seconds, true, queue, [weak](platform::Timer&) {
    if (auto self = weak.lock())
      self->resetEventCount();
  });
  std::shared_ptr<platform::Timer> old;
  {
    std::lock_guard lock(mutex_);
    old = std::exchange(timer, made);
  }
  if (old)
    old->invalidate();
}

void MBRTEventWatcher::stopResetIntervalTimer() {
  std::shared_ptr<platform::Timer> old;
  {
    std::lock_guard lock(mutex_);
    old = std::exchange(timer, nullptr);
  }
  if (old)
    old->invalidate();
}

void MBRTEventWatcher::resetEventCount() {
  MBRTDebugLog::d(kMBRTEventWatcherTag, "resetEventCount", __LINE__, {"resetEventCount"});
  std::lock_guard lock(mutex_);
  eventCount_ = 0;
}

void MBRTEventWatcher::incrementEventCount() {
  int64_t count = 0;
  ThresholdExceededBlock block;
  {
    std::lock_guard lock(mutex_);
    count = ++eventCount_;
    // With a threshold of 30, events 1 to 29 leave the block empty, while events 30 and 31 call it
    // with 30 and 31.
    if (count >= mThreshold)
      block = eventThresholdExceededBlock;
  }
  MBRTDebugLog::d(kMBRTEventWatcherTag, "incrementEventCount", __LINE__,
                  {"incrementEventCount ", count});
  if (block) {
    MBRTDebugLog::w(kMBRTEventWatcherTag, "incrementEventCount", __LINE__,
                    {"Over Thresh ", mThreshold});
    block(count);
  }
}

int64_t MBRTEventWatcher::eventCount() const {
  std::lock_guard lock(mutex_);
  return eventCount_;
}

}  // namespace velmo
