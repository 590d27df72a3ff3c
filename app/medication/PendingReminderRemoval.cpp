#include "medication/PendingReminderRemoval.h"

#include <memory>

#include "analytics/WQNotifications.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"

namespace vantaline {

namespace {
void removeFrom(std::shared_ptr<const std::vector<std::string>> texts,
                size_t index,
                std::function<void()> completion) {
  if (index >= texts->size()) {
    if (completion)
      completion();
    return;
  }
  WQNotifications::shared().removePendingNotifications(
      (*texts)[index], [texts, index, completion = std::move(completion)](bool) mutable {
        removeFrom(texts, index + 1, std::move(completion));
      });
}
}  // namespace

void removePendingNotificationsInTurn(std::vector<std::string> texts,
                                      std::function<void()> completion) {
  removeFrom(std::make_shared<const std::vector<std::string>>(std::move(texts)), 0,
             std::move(completion));
}

void ReminderManager::removeAllPendingReminders(std::function<void()> completion) {
  removePendingNotificationsInTurn({"bp", "medication", "weight", "restingHeartRate"},
                                   std::move(completion));
}

void ReminderDataManager::removeAllPendingReminders(std::function<void()> completion) {
  removePendingNotificationsInTurn(
      {"bpNotificationKey", "weightNotificationKey", "restingHeartRateNotificationKey",
       "temperatureNotificationKey", "oxygenNotificationKey", "generalNotificationKey"},
      std::move(completion));
}

}  // namespace vantaline
