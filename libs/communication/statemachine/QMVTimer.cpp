/*
 * Runs delayed callbacks through a dispatch queue and keeps an entry per pending timer. setTimer()
 * adds the entry and schedules a block, cancelTimer() sets a flag in the entry, and fire() removes
 * the entry and reads the flag to decide whether to call.
 */
#include "statemachine/QMVTimer.h"

#include <limits>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"

namespace velmo {

QMVTimer& QMVTimer::sharedTimer() {
  static QMVTimer* instance = [] {
    auto* created = new QMVTimer;
    platform::testing::registerReset("velmo.QMVTimer", [created] { created->reset(); });
    return created;
  }();
  return *instance;
}

QMVTimer::QMVTimer() : timerQueue_(platform::DispatchQueue::createConcurrent("QMVTimerHandler")) {}

uint64_t QMVTimer::setTimer(double delaySeconds, Callback callback, const platform::Value& obj) {
  uint64_t timerId;
  {
    std::lock_guard lock(mutex_);
    timerId = nextId_;
    // After 2^64 - 2 the next id is 1, which passes over both the all-ones value and 0.
    nextId_ = nextId_ + 1 == std::numeric_limits<uint64_t>::max() ? 1 : nextId_ + 1;
    timerArray_.push_back(Entry{timerId, false});
  }
  timerQueue_->asyncAfter(
      platform::DispatchTime::now() + platform::secondsToDuration(delaySeconds),
      [this, timerId, callback = std::move(callback), obj] { fire(timerId, callback, obj); });
  return timerId;
}

void QMVTimer::fire(uint64_t timerId, const Callback& callback, const platform::Value& obj) {
  bool call = false;
  {
    std::lock_guard lock(mutex_);
    for (auto it = timerArray_.rbegin(); it != timerArray_.rend(); ++it) {
      if (it->id == timerId) {
        call = !it->cancel;
        // A reverse iterator's base() is one element further on, so std::next() is needed to erase
        // the entry just found.
        timerArray_.erase(std::next(it).base());
        break;
      }
    }
  }
  // Called with the mutex released, so the callback may itself call setTimer() or cancelTimer().
  if (call && callback)
    callback(obj);
}

void QMVTimer::cancelTimer(uint64_t timerId) {
  std::lock_guard lock(mutex_);
  for (auto it = timerArray_.rbegin(); it != timerArray_.rend(); ++it) {
    if (it->id == timerId) {
      it->cancel = true;
      return;
    }
  }
}

void QMVTimer::reset() {
  std::lock_guard lock(mutex_);
  timerArray_.clear();
  nextId_ = 1;
}

}  // namespace velmo
