#include "platform/notifications/UserNotificationCenter.h"

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"

namespace platform {

UserNotificationCenter::UserNotificationCenter()
    : queue_(DispatchQueue::create("UserNotificationCenter")) {}

UserNotificationCenter& UserNotificationCenter::current() {
  static UserNotificationCenter* center = [] {
    auto* c = new UserNotificationCenter();
    testing::registerReset("platform.UserNotificationCenter", [c] { c->reset(); });
    return c;
  }();
  return *center;
}

void UserNotificationCenter::add(NotificationRequest request) {
  std::lock_guard lock(mutex_);
  std::erase_if(pending_, [&](const auto& r) { return r.identifier == request.identifier; });
  pending_.push_back(std::move(request));
}

void UserNotificationCenter::getPendingNotificationRequests(
    std::function<void(std::vector<NotificationRequest>)> completion) {
  queue_->async([this, completion = std::move(completion)] { completion(pendingRequests()); });
}

void UserNotificationCenter::removePendingNotificationRequests(
    const std::vector<std::string>& identifiers) {
  std::lock_guard lock(mutex_);
  std::erase_if(pending_, [&](const auto& r) {
    return std::find(identifiers.begin(), identifiers.end(), r.identifier) != identifiers.end();
  });
}

void UserNotificationCenter::removeAllPendingNotificationRequests() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

std::vector<NotificationRequest> UserNotificationCenter::pendingRequests() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

void UserNotificationCenter::reset() {
  removeAllPendingNotificationRequests();
}

}  // namespace platform
