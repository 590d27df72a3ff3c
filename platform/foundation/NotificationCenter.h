// NotificationCenter: named posts with an object and a user-info Value, delivered to the observers
// registered for that name (or for every name) and, where an observer gave one, only for posts of
// that object. An observer without a queue is called synchronously on the posting thread, before
// post() returns; one with a queue is called by an item added to that queue. Observers are called
// in the order they were added. An observer removed (even during a post, from the posting
// thread or another) is not called afterwards; a delivery already running is not interrupted.
// NotificationCenter::defaultCenter() is the process's centre; resetAll() empties it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {

class DispatchQueue;

struct Notification {
  std::string name;
  Value object = {};    // absent when the post had no object
  Value userInfo = {};  // absent or a dictionary
};

class NotificationCenter {
 public:
  using Block = std::function<void(const Notification&)>;

  // Identifies one registration; hand it back to removeObserver().
  class ObserverToken {
   public:
    virtual ~ObserverToken() = default;
  };
  using Token = std::shared_ptr<ObserverToken>;

  static NotificationCenter& defaultCenter();
  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // `name` empty: every name. `object` absent: any object; otherwise only posts whose object is
  // equal to it (an Object kind compares by identity). `queue` nullptr: on the posting thread.
  Token addObserver(const std::string& name,
                    const Value& object,
                    std::shared_ptr<DispatchQueue> queue,
                    Block block);
  Token addObserver(const std::string& name, Block block) {
    return addObserver(name, Value(), nullptr, std::move(block));
  }
  // The form with an owner: every registration made for `owner` can be removed at once with
  // removeObserver(owner). The owner is only compared, never called.
  Token addObserver(const void* owner,
                    const std::string& name,
                    const Value& object,
                    std::shared_ptr<DispatchQueue> queue,
                    Block block);

  void removeObserver(const Token& token);
  // Removes every registration of `owner`; with a name, only those for that name.
  void removeObserver(const void* owner);
  void removeObserver(const void* owner, const std::string& name);
  // True when `owner` has a registration for exactly that name.
  bool isObserving(const void* owner, const std::string& name) const;

  void post(const Notification& notification);
  // An object of a class derived from platform::Object converts to a Value.
  void post(const std::string& name,
            const Value& object = Value(),
            const Value& userInfo = Value());

  // Removes every observer.
  void reset();

 private:
  struct Registration;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Registration>> registrations_;
};

}  // namespace platform
