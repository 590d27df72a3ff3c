#include "platform/notifications/UserNotificationCenter.h"

#include <algorithm>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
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

void UserNotificationCenter::add(NotificationRequest request,
                                 std::function<void(std::optional<Error>)> completion) {
  std::optional<Error> error;
  {
    std::lock_guard lock(mutex_);
    error = addError_;
    if (!error) {
      std::erase_if(pending_, [&](const auto& r) { return r.identifier == request.identifier; });
      pending_.push_back(std::move(request));
    }
  }
  if (completion)
    queue_->async([completion = std::move(completion), error] { completion(error); });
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

void UserNotificationCenter::getDeliveredNotifications(
    std::function<void(std::vector<DeliveredNotification>)> completion) {
  queue_->async(
      [this, completion = std::move(completion)] { completion(deliveredNotifications()); });
}

void UserNotificationCenter::removeDeliveredNotifications(
    const std::vector<std::string>& identifiers) {
  std::lock_guard lock(mutex_);
  std::erase_if(delivered_, [&](const auto& d) {
    return std::find(identifiers.begin(), identifiers.end(), d.request.identifier) !=
           identifiers.end();
  });
}

std::vector<DeliveredNotification> UserNotificationCenter::deliveredNotifications() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

std::string UserNotificationCenter::localizedUserNotificationString(
    const std::string& key,
    const std::vector<std::string>& arguments) {
  static const std::string kMissing = "\x01";
  std::string format = Bundle::main().localizedString(key, kMissing);
  if (format == kMissing)
    return "";
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '@') {
      if (next < arguments.size())
        out += arguments[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

void UserNotificationCenter::requestAuthorization(
    unsigned /*options*/,
    std::function<void(bool, std::optional<Error>)> completion) {
  bool granted;
  {
    std::lock_guard lock(mutex_);
    if (status_ == NotificationAuthorizationStatus::notDetermined)
      status_ = NotificationAuthorizationStatus::authorized;
    granted = status_ == NotificationAuthorizationStatus::authorized;
  }
  if (completion)
    queue_->async([completion = std::move(completion), granted] { completion(granted, {}); });
}

void UserNotificationCenter::getNotificationSettings(
    std::function<void(NotificationAuthorizationStatus)> completion) {
  queue_->async([this, completion = std::move(completion)] { completion(authorizationStatus()); });
}

void UserNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

std::shared_ptr<UserNotificationCenterDelegate> UserNotificationCenter::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

std::optional<DeliveredNotification> UserNotificationCenter::deliver(
    const std::string& identifier) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const auto& r) { return r.identifier == identifier; });
  if (it == pending_.end())
    return std::nullopt;
  DeliveredNotification delivered{*it, Clock::now()};
  if (!it->repeats)
    pending_.erase(it);
  std::erase_if(delivered_, [&](const auto& d) { return d.request.identifier == identifier; });
  delivered_.push_back(delivered);
  return delivered;
}

DeliveredNotification UserNotificationCenter::deliver(NotificationRequest request) {
  std::lock_guard lock(mutex_);
  std::erase_if(delivered_,
                [&](const auto& d) { return d.request.identifier == request.identifier; });
  DeliveredNotification delivered{std::move(request), Clock::now()};
  delivered_.push_back(delivered);
  return delivered;
}

std::vector<unsigned> UserNotificationCenter::present(const DeliveredNotification& notification) {
  auto target = delegate();
  if (!target)
    return {};
  auto chosen = std::make_shared<std::vector<unsigned>>();
  target->willPresent(notification, [chosen](unsigned options) { chosen->push_back(options); });
  return *chosen;
}

int UserNotificationCenter::open(const DeliveredNotification& notification,
                                 const std::string& actionIdentifier) {
  auto target = delegate();
  if (!target)
    return 0;
  auto done = std::make_shared<int>(0);
  target->didReceive(NotificationResponse{notification, actionIdentifier}, [done] { ++*done; });
  return *done;
}

void UserNotificationCenter::setAddError(std::optional<Error> error) {
  std::lock_guard lock(mutex_);
  addError_ = std::move(error);
}

void UserNotificationCenter::setAuthorizationStatus(NotificationAuthorizationStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

NotificationAuthorizationStatus UserNotificationCenter::authorizationStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void UserNotificationCenter::reset() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  delivered_.clear();
  delegate_.reset();
  addError_.reset();
  status_ = NotificationAuthorizationStatus::notDetermined;
}

}  // namespace platform
