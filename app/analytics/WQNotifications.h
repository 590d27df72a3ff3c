// WQNotifications: the app's access to local notifications: it removes pending requests by a part
// of their identifier.
#pragma once

#include <functional>
#include <string>

#include "platform/notifications/UserNotificationCenter.h"

namespace vantaline {

class WQNotifications {
 public:
  static WQNotifications& shared();

  platform::UserNotificationCenter& notificationCenter =
      platform::UserNotificationCenter::current();

  // Removes the pending requests whose identifier contains `text`, then calls the completion (if
  // any) with true, on the notification centre's queue.
  void removePendingNotifications(const std::string& text,
                                  std::function<void(bool)> completion = nullptr);
};

}  // namespace vantaline
