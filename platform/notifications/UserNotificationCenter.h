// UserNotificationCenter: the phone's centre of local notifications, as far as the app uses it:
// requests (identifier, title, body, user info, a time-interval or calendar trigger) are added,
// listed and removed. Listing answers asynchronously, on the centre's own queue, as the platform
// does. Nothing is shown on Linux; the centre only keeps what the app asked for.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {

class DispatchQueue;

struct NotificationRequest {
  std::string identifier;
  std::string title;
  std::string body;
  Value userInfo;
  // Seconds from now, or calendar components (as a dictionary of "hour", "minute", ...).
  std::optional<double> timeInterval;
  Value calendarComponents;
  bool repeats = false;
};

class UserNotificationCenter {
 public:
  static UserNotificationCenter& current();

  // Adds a request; a request with the same identifier replaces the earlier one.
  void add(NotificationRequest request);
  // Calls back, on the centre's queue, with the pending requests in the order they were added.
  void getPendingNotificationRequests(
      std::function<void(std::vector<NotificationRequest>)> completion);
  void removePendingNotificationRequests(const std::vector<std::string>& identifiers);
  void removeAllPendingNotificationRequests();
  // The pending requests now (for tests and synchronous callers).
  std::vector<NotificationRequest> pendingRequests() const;

  void reset();

 private:
  UserNotificationCenter();
  mutable std::mutex mutex_;
  std::vector<NotificationRequest> pending_;
  std::shared_ptr<DispatchQueue> queue_;
};

}  // namespace platform
