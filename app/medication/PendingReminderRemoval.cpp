#include "medication/PendingReminderRemoval.h"

#include <deque>
#include <memory>
#include <mutex>

#include "analytics/WQNotifications.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace {

using Chain = std::function<void(std::function<void()>)>;

struct ChainOrder {
  std::mutex mutex;
  std::deque<Chain> waiting;
  bool running = false;
  // Bumped by a reset: the end of a chain started before it starts nothing.
  uint64_t generation = 0;
};

ChainOrder& chainOrder() {
  static ChainOrder* order = [] {
    auto* made = new ChainOrder;
    platform::testing::registerReset("vantaline.ReminderNotificationChains", [made] {
      std::lock_guard lock(made->mutex);
      made->waiting.clear();
      made->running = false;
      ++made->generation;
    });
    return made;
  }();
  return *order;
}

void startNext(uint64_t generation);

void start(Chain chain, uint64_t generation) {
  auto ended = std::make_shared<std::once_flag>();
  chain([ended, generation] { std::call_once(*ended, [generation] { startNext(generation); }); });
}

void startNext(uint64_t generation) {
  Chain next;
  {
    ChainOrder& order = chainOrder();
    std::lock_guard lock(order.mutex);
    if (generation != order.generation)
      return;
    if (order.waiting.empty()) {
      order.running = false;
      return;
    }
    next = std::move(order.waiting.front());
    order.waiting.pop_front();
  }
  start(std::move(next), generation);
}

void removeFrom(std::shared_ptr<const std::vector<std::string>> texts,
                size_t index,
                std::function<void()> completion) {
  if (index >= texts->size()) {
    completion();
    return;
  }
  WQNotifications::shared().removePendingNotifications(
      (*texts)[index], [texts, index, completion = std::move(completion)](bool) mutable {
        removeFrom(texts, index + 1, std::move(completion));
      });
}

}  // namespace

void runInReminderNotificationOrder(std::function<void(std::function<void()> end)> chain) {
  uint64_t generation = 0;
  {
    ChainOrder& order = chainOrder();
    std::lock_guard lock(order.mutex);
    if (order.running) {
      order.waiting.push_back(std::move(chain));
      return;
    }
    order.running = true;
    generation = order.generation;
  }
  start(std::move(chain), generation);
}

void removePendingNotificationsInTurn(std::vector<std::string> texts,
                                      std::function<void(bool)> completion) {
  auto list = std::make_shared<const std::vector<std::string>>(std::move(texts));
  runInReminderNotificationOrder(
      [list, completion = std::move(completion)](std::function<void()> end) mutable {
        removeFrom(list, 0, [completion = std::move(completion), end = std::move(end)] {
          if (completion)
            completion(true);
          end();
        });
      });
}

void ReminderManager::removeAllPendingReminderNotifications(std::function<void(bool)> completion) {
  removePendingNotificationsInTurn({"bp", "medication", "weight", "restingHeartRate"},
                                   std::move(completion));
}

void ReminderDataManager::removeAllPendingVitalReminderNotifications(
    std::function<void(bool)> completion) {
  removePendingNotificationsInTurn(
      {"bpNotificationKey", "weightNotificationKey", "restingHeartRateNotificationKey",
       "temperatureNotificationKey", "oxygenNotificationKey", "generalNotificationKey"},
      std::move(completion));
}

void ReminderDataManager::removeAllPendingMedicalAppointmentNotifications() {
  removePendingNotificationsInTurn({"medicalAppointment"}, nullptr);
}

}  // namespace vantaline
