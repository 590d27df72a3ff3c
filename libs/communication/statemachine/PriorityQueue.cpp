/*
 * Keeps one deque per priority and serves the highest level that holds something. levelFor() maps
 * a priority to its deque for add(), while poll() and peek() walk the deques from highest to
 * lowest. The public methods hold the same mutex for their whole work on the deques, so a single
 * call is atomic but a pair of calls is not.
 */
#include "statemachine/PriorityQueue.h"

#include <algorithm>

namespace velmo {

// Matches the five values exactly, without rounding: 4 gives the High deque, while 5 gives null
// and add() drops the element. The returned deque may be touched only while the mutex is held.
std::deque<platform::Value>* PriorityQueue::levelFor(int64_t priority) {
  switch (priority) {
    case VeryHigh:
      return &mWaitQueueVeryHigh_;
    case High:
      return &mWaitQueueHigh_;
    case Normal:
      return &mWaitQueueNormal_;
    case Low:
      return &mWaitQueueLow_;
    case VeryLow:
      return &mWaitQueueVeryLow_;
    default:
      return nullptr;
  }
}

void PriorityQueue::add(const platform::Value& element, int64_t priority) {
  if (element.isAbsent() || element.isNull())
    return;
  std::lock_guard lock(mutex_);
  if (auto* level = levelFor(priority))
    level->push_back(element);
}

platform::Value PriorityQueue::poll() {
  std::lock_guard lock(mutex_);
  // The order of this list is the priority rule. After add(a, Normal), add(b, High), add(c,
  // Normal), three polls return b, a, c.
  for (auto* level : {&mWaitQueueVeryHigh_, &mWaitQueueHigh_, &mWaitQueueNormal_, &mWaitQueueLow_,
                      &mWaitQueueVeryLow_}) {
    if (!level->empty()) {
      platform::Value head = std::move(level->front());
      level->pop_front();
      return head;
    }
  }
  return platform::Value::null();
}

platform::Value PriorityQueue::peek() const {
  std::lock_guard lock(mutex_);
  for (const auto* level : {&mWaitQueueVeryHigh_, &mWaitQueueHigh_, &mWaitQueueNormal_,
                            &mWaitQueueLow_, &mWaitQueueVeryLow_}) {
    if (!level->empty())
      return level->front();
  }
  return platform::Value::null();
}

void PriorityQueue::remove(const platform::Value& element) {
  if (element.isAbsent() || element.isNull())
    return;
  std::lock_guard lock(mutex_);
  for (auto* level : {&mWaitQueueVeryHigh_, &mWaitQueueHigh_, &mWaitQueueNormal_, &mWaitQueueLow_,
                      &mWaitQueueVeryLow_})
    level->erase(std::remove(level->begin(), level->end(), element), level->end());
}

bool PriorityQueue::contains(const platform::Value& element) const {
  std::lock_guard lock(mutex_);
  for (const auto* level : {&mWaitQueueVeryHigh_, &mWaitQueueHigh_, &mWaitQueueNormal_,
                            &mWaitQueueLow_, &mWaitQueueVeryLow_}) {
    if (std::find(level->begin(), level->end(), element) != level->end())
      return true;
  }
  return false;
}

// The answer can be out of date once the lock is released; a consumer sharing the queue can call
// poll() and test for the null object instead.
bool PriorityQueue::isEmpty() const {
  std::lock_guard lock(mutex_);
  return mWaitQueueVeryHigh_.empty() && mWaitQueueHigh_.empty() && mWaitQueueNormal_.empty() &&
         mWaitQueueLow_.empty() && mWaitQueueVeryLow_.empty();
}

void PriorityQueue::clear() {
  std::lock_guard lock(mutex_);
  for (auto* level : {&mWaitQueueVeryHigh_, &mWaitQueueHigh_, &mWaitQueueNormal_, &mWaitQueueLow_,
                      &mWaitQueueVeryLow_})
    level->clear();
}

}  // namespace velmo
