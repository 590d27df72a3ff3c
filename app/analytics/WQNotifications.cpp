/*
 * Keeps the shared notification handler and removes pending requests whose identifier contains a
 * given text, through the centre's callback-based query.
 */
#include "analytics/WQNotifications.h"

#include <vector>

namespace vantaline {

WQNotifications& WQNotifications::shared() {
  // Never deleted, so callbacks that run late, even during exit, still find it.
  static auto* instance = new WQNotifications();
  return *instance;
}

void WQNotifications::removePendingNotifications(const std::string& text,
                                                 std::function<void(bool)> completion) {
  // The callback holds this pointer and its own copy of the text, since it may run after this
  // method has returned.
  platform::UserNotificationCenter* center = &notificationCenter;
  center->getPendingNotificationRequests(
      [center, text, completion = std::move(completion)](auto requests) {
        std::vector<std::string> identifiers;
        for (const auto& request : requests)
          if (request.identifier.find(text) != std::string::npos)
            identifiers.push_back(request.identifier);
        center->removePendingNotificationRequests(identifiers);
        if (completion)
          completion(true);
      });
}

}  // namespace vantaline
