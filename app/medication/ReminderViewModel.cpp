#include "medication/ReminderViewModel.h"

#include <mutex>

#include "data/ReminderDay.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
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
    case ReminderType::normal:
      return "normal";
    case ReminderType::measure:
      return "measure";
    case ReminderType::medication:
      return "medication";
    case ReminderType::weight:
      return "weight";
    case ReminderType::restingHeartRate:
      return "restingHeartRate";
    case ReminderType::temperature:
      return "temperature";
    case ReminderType::oxygen:
      return "oxygen";
    case ReminderType::cardio:
      return "cardio";
    case ReminderType::medicalAppointment:
      return "medicalAppointment";
  }
  return {};
}

std::optional<ReminderType> reminderTypeFromName(const std::string& name) {
  for (ReminderType type :
       {ReminderType::normal, ReminderType::measure, ReminderType::medication, ReminderType::weight,
        ReminderType::restingHeartRate, ReminderType::temperature, ReminderType::oxygen,
        ReminderType::cardio, ReminderType::medicalAppointment})
    if (reminderTypeName(type) == name)
      return type;
  return std::nullopt;
}

bool ReminderViewModel::canSkipReminder(ReminderType /*type*/,
                                        const ReminderDay& /*day*/,
                                        int /*hour*/,
                                        int /*minute*/) const {
  // A day that is not skippable is never skipped; a skippable one would be decided by the
  // reminder use case of the type, which this view model does not hold.
  return false;
}

namespace reminderskip {

struct Hooks {
  std::mutex mutex;
  std::function<bool(ReminderType)> pending;
  std::function<void(int64_t)> skip;
};

Hooks& hooks() {
  static Hooks* made = [] {
    auto* h = new Hooks();
    platform::testing::registerReset("vantaline.ReminderViewModel.skip", [h] {
      std::lock_guard lock(h->mutex);
      h->pending = nullptr;
      h->skip = nullptr;
    });
    return h;
  }();
  return *made;
}

}  // namespace reminderskip

bool ReminderViewModel::hasPendingReminderSkip(ReminderType type) {
  std::function<bool(ReminderType)> check;
  {
    auto& h = reminderskip::hooks();
    std::lock_guard lock(h.mutex);
    check = h.pending;
  }
  return check && check(type);
}

void ReminderViewModel::setPendingReminderSkipCheck(std::function<bool(ReminderType)> check) {
  auto& h = reminderskip::hooks();
  std::lock_guard lock(h.mutex);
  h.pending = std::move(check);
}

void ReminderViewModel::setReminderSkipHandler(std::function<void(int64_t)> handler) {
  auto& h = reminderskip::hooks();
  std::lock_guard lock(h.mutex);
  h.skip = std::move(handler);
}

void ReminderViewModel::handlePendingReminderSkip() {
  platform::DispatchQueue::main()->asyncAfter(0.6, [] {
    if (!isApplicationActive())
      return;
    auto defaults = platform::UserDefaults::standard();
    const platform::Value stored = defaults->objectForKey("reminderSkipVitalCategory");
    if (stored.isAbsent())
      return;
    defaults->removeObjectForKey("reminderSkipVitalCategory");
    std::function<void(int64_t)> skip;
    {
      auto& h = reminderskip::hooks();
      std::lock_guard lock(h.mutex);
      skip = h.skip;
    }
    if (skip)
      skip(stored.integerValue());
  });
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
