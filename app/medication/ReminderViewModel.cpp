#include "medication/ReminderViewModel.h"

#include <mutex>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace {

struct ActiveCheck {
  std::mutex mutex;
  std::function<bool()> check;
};

ActiveCheck& activeCheck() {
  static ActiveCheck* state = [] {
    auto* made = new ActiveCheck;
    platform::testing::registerReset("ReminderViewModel", [made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->check = nullptr;
    });
    return made;
  }();
  return *state;
}

}  // namespace

std::string reminderTypeName(ReminderType type) {
  switch (type) {
    case ReminderType::measure:
      return "measure";
    case ReminderType::weight:
      return "weight";
    case ReminderType::temperature:
      return "temperature";
    case ReminderType::oxygen:
      return "oxygen";
  }
  return {};
}

void ReminderViewModel::setApplicationActiveCheck(std::function<bool()> check) {
  auto& state = activeCheck();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.check = std::move(check);
}

bool ReminderViewModel::isApplicationActive() {
  std::function<bool()> check;
  {
    auto& state = activeCheck();
    std::lock_guard<std::mutex> lock(state.mutex);
    check = state.check;
  }
  return !check || check();
}

void ReminderViewModel::postReminderSyncActionCancelNow(std::optional<ReminderType> type,
                                                        bool savedAnyNewReading) {
  if (!isApplicationActive())
    return;
  platform::Dictionary userInfo;
  userInfo.set("TYPE", platform::Value(type ? reminderTypeName(*type) : std::string()));
  userInfo.set("savedAnyNewReading", platform::Value(savedAnyNewReading));
  platform::NotificationCenter::defaultCenter().post("reminderSyncActionCancel", platform::Value(),
                                                     platform::Value(std::move(userInfo)));
}

void ReminderViewModel::postReminderSyncActionCancel(std::optional<ReminderType> type,
                                                     bool savedAnyNewReading) {
  platform::DispatchQueue::main()->asyncAfter(0.6, [type, savedAnyNewReading] {
    postReminderSyncActionCancelNow(type, savedAnyNewReading);
  });
}

}  // namespace vantaline
