/*
 * Keeps observers in a list in the order they were added, guarded by one mutex, and delivers posts
 * to those that match. A post copies the matching registrations under the lock and calls or queues
 * their blocks after releasing it. Removal takes a registration off the list and clears its active
 * flag. Copies already held by a running post or a queued item see that flag and skip the call.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"

namespace platform {

struct NotificationCenter::Registration : ObserverToken {
  const void* owner = nullptr;
  std::string name;
  Value object;
  std::shared_ptr<DispatchQueue> queue;
  Block block;
  // Cleared under the mutex but read without it by post() and by queued items on other threads,
  // hence atomic.
  std::atomic<bool> active{true};

  bool matches(const Notification& n) const {
    return (name.empty() || name == n.name) && (object.isAbsent() || object == n.object);
  }
};

NotificationCenter& NotificationCenter::defaultCenter() {
  // Allocated once and never deleted, so the centre stays usable while other statics are being
  // destroyed. The reset is registered in the same one-time initialisation.
  static auto* center = [] {
    auto* c = new NotificationCenter();
    testing::registerReset("platform.NotificationCenter.default", [c] { c->reset(); });
    return c;
  }();
  return *center;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name,
                                                          const Value& object,
                                                          std::shared_ptr<DispatchQueue> queue,
                                                          Block block) {
  return addObserver(nullptr, name, object, std::move(queue), std::move(block));
}

NotificationCenter::Token NotificationCenter::addObserver(const void* owner,
                                                          const std::string& name,
                                                          const Value& object,
                                                          std::shared_ptr<DispatchQueue> queue,
                                                          Block block) {
  auto r = std::make_shared<Registration>();
  r->owner = owner;
  r->name = name;
  r->object = object;
  r->queue = std::move(queue);
  r->block = std::move(block);
  // The registration is complete before it enters the list, so a concurrent post never sees a
  // half-filled one.
  std::lock_guard lock(mutex_);
  registrations_.push_back(r);
  return r;
}

void NotificationCenter::removeObserver(const Token& token) {
  if (!token)
    return;
  std::lock_guard lock(mutex_);
  // Compares addresses, so a token already removed or issued by another centre finds nothing and
  // is ignored.
  auto it = std::find_if(registrations_.begin(), registrations_.end(),
                         [&](const std::shared_ptr<Registration>& r) { return r == token; });
  if (it == registrations_.end())
    return;
  (*it)->active = false;
  registrations_.erase(it);
}

void NotificationCenter::removeObserver(const void* owner) {
  // Null marks registrations made without an owner. Letting it through would remove all of those
  // at once.
  if (!owner)
    return;
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& r) {
    if (r->owner != owner)
      return false;
    r->active = false;
    return true;
  });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  if (!owner)
    return;
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& r) {
    // The name is compared exactly: an empty one removes the owner's every-name registrations, not
    // everything it has.
    if (r->owner != owner || r->name != name)
      return false;
    r->active = false;
    return true;
  });
}

bool NotificationCenter::isObserving(const void* owner, const std::string& name) const {
  if (!owner)
    return false;
  std::lock_guard lock(mutex_);
  return std::any_of(
      registrations_.begin(), registrations_.end(),
      [&](const std::shared_ptr<Registration>& r) { return r->owner == owner && r->name == name; });
}

void NotificationCenter::post(const Notification& notification) {
  // Blocks run after the lock is released, so a block may add, remove or post without deadlocking.
  // An observer added meanwhile misses this post.
  std::vector<std::shared_ptr<Registration>> targets;
  {
    std::lock_guard lock(mutex_);
    for (auto& r : registrations_) {
      if (r->matches(notification))
        targets.push_back(r);
    }
  }
  for (auto& r : targets) {
    // An earlier block in this loop, or another thread, may have removed this observer since the
    // copy was taken.
    if (!r->active)
      continue;
    if (r->queue) {
      // The item holds its own reference to the registration and its own copy of the notification,
      // and checks the flag again when it runs.
      r->queue->async([r, notification] {
        if (r->active && r->block)
          r->block(notification);
      });
    } else if (r->block) {
      r->block(notification);
    }
  }
}

void NotificationCenter::post(const std::string& name, const Value& object, const Value& userInfo) {
  post(Notification{name, object, userInfo});
}

void NotificationCenter::reset() {
  std::lock_guard lock(mutex_);
  for (auto& r : registrations_)
    r->active = false;
  registrations_.clear();
}

}  // namespace platform
