// ZQObservable: a value that tells its subscribers of every change, through which the view models
// drive the recording screen. Setting a value notifies on every call, also when the new value
// equals the old one. Subscribers are called synchronously on the thread that set the value, with
// (old value, new value), in no defined order among them. Each subscriber object has one block;
// subscribing again replaces it. A block may subscribe, unsubscribe or set the value of the
// observable that calls it: a notification calls the blocks subscribed when it began that are
// still subscribed when their turn comes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

namespace ritmova {

class ZQObservable {
 public:
  using Block =
      std::function<void(const platform::Value& oldValue, const platform::Value& newValue)>;

  ZQObservable() = default;
  explicit ZQObservable(platform::Value value) : value_(std::move(value)) {}
  // initWithInt:
  static std::shared_ptr<ZQObservable> initWithInt(int value) {
    return std::make_shared<ZQObservable>(platform::Value(value));
  }

  platform::Value value() const;
  // The value before the last change.
  platform::Value oldValue() const;
  // The current value becomes the old one, `value` the current one; then notifyAll().
  void setValue(platform::Value value);
  void setIntValue(int value) { setValue(platform::Value(value)); }
  void setIntegerValue(int64_t value) { setValue(platform::Value(value)); }
  void setUnsignedInteger(uint64_t value) { setValue(platform::Value(value)); }

  // The subscriber is known by its address only.
  void subscribe(const void* subscriber, Block block);
  void unsubscribe(const void* subscriber);
  void unsubscribeAll();
  // Calls every block with (old value, current value).
  void notifyAll();

  // The blocks by subscriber key: the decimal text of the subscriber's hash XOR the observable's.
  std::map<std::string, std::shared_ptr<const Block>> observers() const;

 private:
  std::string keyFor(const void* subscriber) const;

  mutable std::mutex mutex_;
  platform::Value value_;
  platform::Value oldValue_;
  std::map<std::string, std::shared_ptr<const Block>> observers_;
};

}  // namespace ritmova
