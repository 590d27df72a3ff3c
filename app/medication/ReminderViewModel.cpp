#include "medication/ReminderViewModel.h"

#include <algorithm>
#include <mutex>

#include "data/ReminderDay.h"
#include "data/UserAppSettings.h"
#include "logging/LogManager.h"
#include "medication/MeasurementReminderUseCases.h"
#include "medication/Reminder.h"
#include "medication/ReminderDataManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "screen/BaseViewController.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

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

constexpr const char* kSyncActionCancel = "reminderSyncActionCancel";

bool allows(const std::vector<ReminderSkipState>& states, ReminderSkipState state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

ReminderSkipState stateOf(const ReminderDay& day) {
  return day.skipState();
}

// Sunday 1, Monday 2, ..., Friday 6, Saturday 0.
int weekdayNumber(ReminderWeekday day) {
  return (static_cast<int>(day) + 1) % 7;
}

// The first stored reminder of the type that is not deleted, by start date.
std::optional<Reminder> firstReminder(const std::string& type, platform::db::Database& database) {
  using platform::db::field;
  auto found = database.objects<Reminder>()
                   .filter(field("isDeleted") != platform::Value(true) &&
                           field("type") == platform::Value(type))
                   .sorted("startDate", true)
                   .toVector();
  if (found.empty())
    return std::nullopt;
  return found.front();
}

// Every day of the reminder through `change`, stored again with its times.
void changeDays(Reminder& stored,
                platform::db::Database& database,
                const std::function<void(const ReminderData&, ReminderDay&)>& change) {
  Reminder copy = stored.detachedWithTimes();
  std::vector<ReminderData> times = copy.reminderList();
  for (ReminderData& time : times) {
    std::vector<ReminderDay> days = time.days();
    for (ReminderDay& day : days)
      change(time, day);
    time.setDays(days);
  }
  copy.setReminderList(times);
  database.add(copy, platform::db::UpdatePolicy::all);
}

bool notificationsSwitchedOff() {
  auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  return settings && !settings->notification();
}

std::shared_ptr<platform::db::Database> openDefault(const char* what) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), std::string("Reminder: ") + what);
    return nullptr;
  }
  return *database;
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

std::optional<ReminderType> reminderTypeForDeviceCategory(int64_t category) {
  switch (category) {
    case 0:
      return ReminderType::measure;
    case 1:
      return ReminderType::weight;
    case 6:
      return ReminderType::oxygen;
    case 19:
      return ReminderType::temperature;
    default:
      return std::nullopt;
  }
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

ReminderViewModel::~ReminderViewModel() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

const std::map<ReminderType, std::shared_ptr<ReminderUseCaseInterface>>&
ReminderViewModel::reminders() const {
  if (!reminders_)
    reminders_ = makeReminderUseCases();
  return *reminders_;
}

ReminderSkipDecision ReminderViewModel::skipDecision(
    const ReminderDay& day,
    int hour,
    int minute,
    const std::vector<ReminderSkipState>& allowedStates,
    const ReminderUseCaseInterface& useCase) const {
  using Component = platform::Calendar::Component;
  if (!allows(allowedStates, stateOf(day)))
    return ReminderSkipDecision::stateNotAllowed;
  const std::optional<int64_t> latest = useCase.latestReadingTimestamp();
  if (!latest)
    return ReminderSkipDecision::notApplicable;
  const platform::Date reading(static_cast<double>(*latest) / 1000.0);
  const auto weekday = reminderWeekdayFromRawValue(day.day());
  if (!weekday)
    return ReminderSkipDecision::notApplicable;
  const platform::Calendar calendar = platform::Calendar::current();
  if (calendar.component(Component::weekday, reading) % 7 != weekdayNumber(*weekday) ||
      !day.enable())
    return ReminderSkipDecision::otherDay;
  const auto occurrence = calendar.dateBySettingHour(hour, minute, 0, reading);
  if (!occurrence || occurrence->milliseconds() < platform::Clock::now().milliseconds())
    return ReminderSkipDecision::notApplicable;
  const auto hours =
      calendar.dateComponents(Component::hour, reading, *occurrence).hour.value_or(0);
  if (hours >= 1 && hours < vantaline::hours(useCase.reminderCancelHour()))
    return ReminderSkipDecision::withinWindow;
  const auto minutes =
      calendar.dateComponents(Component::minute, reading, *occurrence).minute.value_or(0);
  const auto seconds =
      calendar.dateComponents(Component::second, reading, *occurrence).second.value_or(0);
  if ((minutes >= 1 && minutes <= 60) || (seconds >= 1 && seconds <= 60))
    return ReminderSkipDecision::withinWindow;
  return ReminderSkipDecision::notApplicable;
}

void ReminderViewModel::updateSkipStates(const std::string& type,
                                         const std::vector<ReminderSkipState>& allowedStates,
                                         bool markSkipped,
                                         ReminderSkipState newState,
                                         platform::db::Database& database) const {
  const auto kind = reminderTypeFromName(type);
  if (!kind)
    return;
  auto stored = firstReminder(type, database);
  if (!stored)
    return;
  const auto useCase = reminders().find(*kind);
  const ReminderSkipState base = markSkipped ? newState : ReminderSkipState::none;
  changeDays(*stored, database, [&](const ReminderData& time, ReminderDay& day) {
    if (useCase == reminders().end()) {
      day.setSkipState(base);
      return;
    }
    switch (skipDecision(day, static_cast<int>(time.hour()), static_cast<int>(time.minute()),
                         allowedStates, *useCase->second)) {
      case ReminderSkipDecision::withinWindow:
        if (markSkipped)
          day.setSkipState(newState);
        break;
      case ReminderSkipDecision::notApplicable:
        day.setSkipState(base);
        break;
      case ReminderSkipDecision::stateNotAllowed:
      case ReminderSkipDecision::otherDay:
        break;
    }
  });
}

void ReminderViewModel::setSkipState(ReminderSkipState state,
                                     const std::string& type,
                                     platform::db::Database& database) const {
  if (auto stored = firstReminder(type, database))
    changeDays(*stored, database,
               [state](const ReminderData&, ReminderDay& day) { day.setSkipState(state); });
}

std::optional<ReminderNotificationModel> ReminderViewModel::notificationModel(
    const std::vector<ReminderSkipState>& allowedStates,
    const ReminderUseCaseInterface& useCase) const {
  auto database = openDefault("the reminders to offer for skipping were not read");
  if (!database)
    return std::nullopt;
  auto stored = firstReminder(reminderTypeName(useCase.reminderType()), *database);
  if (!stored)
    return std::nullopt;
  const bool watchPaired = UserProfileManager::hasPairedKorvaneWatch(true);
  for (const ReminderData& time : stored->reminderList()) {
    if (watchPaired && time.enabled() && time.type() != "medicalAppointment")
      continue;
    if (time.hour() == -1 || time.minute() == -1)
      continue;
    if (notificationsSwitchedOff())
      continue;
    const int hour = static_cast<int>(time.hour());
    const int minute = static_cast<int>(time.minute());
    for (const ReminderDay& day : time.days())
      if (day.enable() && skipDecision(day, hour, minute, allowedStates, useCase) ==
                              ReminderSkipDecision::withinWindow)
        return ReminderNotificationModel{useCase.reminderType(), stateOf(day), hour, minute,
                                         day.day()};
  }
  return std::nullopt;
}

std::optional<ReminderNotificationModel> ReminderViewModel::notificationModel(
    ReminderType type) const {
  const auto useCase = reminders().find(type);
  if (useCase == reminders().end())
    return std::nullopt;
  return notificationModel({ReminderSkipState::none}, *useCase->second);
}

bool ReminderViewModel::isSkippedByUser(ReminderType type,
                                        const ReminderDay& day,
                                        int hour,
                                        int minute) const {
  if (stateOf(day) != ReminderSkipState::skipByUser)
    return false;
  const auto useCase = reminders().find(type);
  if (useCase == reminders().end())
    return false;
  return skipDecision(day, hour, minute,
                      {ReminderSkipState::none, ReminderSkipState::skipByUser,
                       ReminderSkipState::ignoreToSkip},
                      *useCase->second) == ReminderSkipDecision::withinWindow;
}

std::optional<platform::Date> ReminderViewModel::dismissedOccurrence(ReminderType type,
                                                                     int hour,
                                                                     int minute) const {
  const auto useCase = reminders().find(type);
  if (useCase == reminders().end())
    return std::nullopt;
  const std::optional<int64_t> latest = useCase->second->latestReadingTimestamp();
  if (!latest)
    return std::nullopt;
  return platform::Calendar::current().dateBySettingHour(
      hour, minute, 0, platform::Date(static_cast<double>(*latest) / 1000.0));
}

void ReminderViewModel::resetExpiredSkipStates(bool markSkipped) const {
  auto database = openDefault("the expired skip states were not reset");
  if (!database)
    return;
  for (const Reminder& reminder : Reminder::allReminders(true)) {
    const std::string type = reminder.type();
    for (ReminderSkipState state : {ReminderSkipState::none, ReminderSkipState::skipByUser,
                                    ReminderSkipState::ignoreToSkip}) {
      auto written = database->writeSilently([&] {
        updateSkipStates(type, {state}, markSkipped, ReminderSkipState::none, *database);
      });
      if (!written)
        LogManager::addError(written.error(), "Reminder: a skip state was not reset");
    }
  }
}

void ReminderViewModel::reminderSyncActionCancel(const platform::Value& userInfo) {
  const std::optional<ReminderType> type = reminderTypeFromName(userInfo["TYPE"].stringOr(""));
  const platform::Value saved = userInfo["savedAnyNewReading"];
  const bool savedAnyNewReading = saved.isBool() && saved.boolValue();
  if (!isApplicationActive())
    return;
  auto listener = delegate.lock();
  if (savedAnyNewReading && type) {
    auto model = notificationModel(*type);
    if (model && model->reminderSkipState == ReminderSkipState::none && listener)
      listener->showReminderSkipPopup(*model);
    return;
  }
  if (savedAnyNewReading) {
    std::optional<ReminderNotificationModel> offered;
    for (const auto& [kind, useCase] : reminders())
      if (auto model = notificationModel(kind))
        offered = model;
    if (offered && offered->reminderSkipState == ReminderSkipState::none) {
      if (listener)
        listener->showReminderSkipPopup(*offered);
      return;
    }
  }
  resetExpiredSkipStates(false);
  ReminderDataManager::replanAllReminderNotifications();
}

void ReminderViewModel::observeReminderSyncActionCancel(
    const std::shared_ptr<ReminderViewModel>& model) {
  std::weak_ptr<ReminderViewModel> weak = model;
  platform::NotificationCenter::defaultCenter().addObserver(
      model.get(), kSyncActionCancel, platform::Value(), nullptr,
      [weak](const platform::Notification& notification) {
        platform::DispatchQueue::main()->async([weak, userInfo = notification.userInfo] {
          if (auto self = weak.lock())
            self->reminderSyncActionCancel(userInfo);
        });
      });
}

void ReminderViewModel::handlePendingReminderSkip() {
  platform::DispatchQueue::main()->asyncAfter(0.6, [] {
    if (!isApplicationActive() || !std::dynamic_pointer_cast<BaseViewController>(
                                      topViewController(keyWindowRootViewController())))
      return;
    auto defaults = platform::UserDefaults::standard();
    const platform::Value stored = defaults->objectForKey("reminderSkipVitalCategory");
    if (!stored.isInteger())
      return;
    defaults->removeObjectForKey("reminderSkipVitalCategory");
    defaults->synchronize();
    const int64_t category = stored.longLongValue();
    const std::optional<ReminderType> kind = reminderTypeForDeviceCategory(category);
    // The other categories that transfer readings cancel without a reminder of their own.
    if (!kind && category != 2 && category != 4 && category != 5 && category != 9 && category != 14)
      return;
    postReminderSyncActionCancel(kind, true);
  });
}

void ReminderViewModel::positiveButtonActionInView(CustomAlertView& view) {
  if (view.tag() != skipPopupTag)
    return;
  const auto* model = std::any_cast<ReminderNotificationModel>(&view.data);
  if (!model)
    return;
  if (auto database = openDefault("the skipped reminder was not stored")) {
    auto written = database->writeSilently([&] {
      updateSkipStates(reminderTypeName(model->type), {ReminderSkipState::none}, true,
                       ReminderSkipState::skipByUser, *database);
    });
    if (!written)
      LogManager::addError(written.error(), "Reminder: the skipped reminder was not stored");
  }
  ReminderDataManager::replanAllReminderNotifications();
  postReminderSyncActionCancel(std::nullopt, false);
  ReminderDataManager::replanAllReminderNotifications();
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
  platform::NotificationCenter::defaultCenter().post(kSyncActionCancel, platform::Value(),
                                                     platform::Value(std::move(userInfo)));
}

void ReminderViewModel::postReminderSyncActionCancel(std::optional<ReminderType> type,
                                                     bool savedAnyNewReading) {
  platform::DispatchQueue::main()->asyncAfter(0.6, [type, savedAnyNewReading] {
    postReminderSyncActionCancelNow(type, savedAnyNewReading);
  });
}

}  // namespace vantaline
