/*
 * Holds a current and a previous value behind one mutex and passes both to the subscribed blocks.
 * The mutex is not recursive, so blocks run with it released; that is what lets them call back
 * into the observable.
 */
#include "interface/ZQObservable.h"

#include <vector>

namespace ritmova {

platform::Value ZQObservable::value() const {
  std::lock_guard lock(mutex_);
  return value_;
}

platform::Value ZQObservable::oldValue() const {
  std::lock_guard lock(mutex_);
  return oldValue_;
}

void ZQObservable::setValue(platform::Value value) {
  {
    std::lock_guard lock(mutex_);
    oldValue_ = std::move(value_);
    value_ = std::move(value);
  }
  notifyAll();
}

std::string ZQObservable::keyFor(const void* subscriber) const {
  const std::hash<const void*> hash;
  return std::to_string(static_cast<uint64_t>(hash(subscriber) ^ hash(this)));
}

void ZQObservable::subscribe(const void* subscriber, Block block) {
  // A fresh pointer for each subscription gives notifyAll() an identity to compare: subscribing
  // again, even with the same function, counts as a new block.
  auto held = std::make_shared<const Block>(std::move(block));
  std::lock_guard lock(mutex_);
  observers_[keyFor(subscriber)] = std::move(held);
}

void ZQObservable::unsubscribe(const void* subscriber) {
  std::lock_guard lock(mutex_);
  observers_.erase(keyFor(subscriber));
}

void ZQObservable::unsubscribeAll() {
  std::lock_guard lock(mutex_);
  observers_.clear();
}

void ZQObservable::notifyAll() {
  std::vector<std::pair<std::string, std::shared_ptr<const Block>>> blocks;
  platform::Value oldValue;
  platform::Value newValue;
  {
    std::lock_guard lock(mutex_);
    // The copied pointers keep a block alive while it runs, even if it unsubscribes itself. The
    // values are copied once as well: after a change from 1 to 2 the whole round gets (1, 2), even
    // if one block sets 3 meanwhile.
    blocks.assign(observers_.begin(), observers_.end());
    oldValue = oldValue_;
    newValue = value_;
  }
  for (const auto& [key, block] : blocks) {
    // A block removed or replaced by an earlier call of this round is not called.
    {
      std::lock_guard lock(mutex_);
      const auto current = observers_.find(key);
      if (current == observers_.end() || current->second != block)
        continue;
    }
    if (*block)
      (*block)(oldValue, newValue);
  }
}

std::map<std::string, std::shared_ptr<const ZQObservable::Block>> ZQObservable::observers() const {
  std::lock_guard lock(mutex_);
  return observers_;
}

}  // namespace ritmova
