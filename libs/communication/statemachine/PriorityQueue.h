// PriorityQueue: a thread-safe wait queue of five levels (VeryHigh 8, High 4, Normal 0, Low -4,
// VeryLow -8), first in first out within a level, without a capacity limit. Missing and null
// elements and unknown levels are ignored; an empty queue answers the null object.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/foundation/Value.h"

namespace velmo {

class PriorityQueue {
 public:
  static constexpr int64_t VeryHigh = 8;
  static constexpr int64_t High = 4;
  static constexpr int64_t Normal = 0;
  static constexpr int64_t Low = -4;
  static constexpr int64_t VeryLow = -8;

  PriorityQueue() = default;
  PriorityQueue(const PriorityQueue&) = delete;
  PriorityQueue& operator=(const PriorityQueue&) = delete;

  // Appends the element to its level.
  void add(const platform::Value& element, int64_t priority);
  // Removes and returns the first element of the highest non-empty level; the null object when
  // the queue is empty.
  platform::Value poll();
  // The element poll() would return, left in place.
  platform::Value peek() const;
  // Removes every element equal to the given one, from all levels.
  void remove(const platform::Value& element);
  bool contains(const platform::Value& element) const;
  bool isEmpty() const;
  void clear();

 private:
  std::deque<platform::Value>* levelFor(int64_t priority);

  mutable std::mutex mutex_;
  std::deque<platform::Value> mWaitQueueVeryLow_;
  std::deque<platform::Value> mWaitQueueLow_;
  std::deque<platform::Value> mWaitQueueNormal_;
  std::deque<platform::Value> mWaitQueueHigh_;
  std::deque<platform::Value> mWaitQueueVeryHigh_;
};

}  // namespace velmo
