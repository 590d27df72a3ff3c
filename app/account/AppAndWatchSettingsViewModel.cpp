/*
 * Keeps the settings as plain bool fields and moves them between the screen and the current user's
 * stored record. load() fills a model from the record; the setters change fields and then call
 * save(), which puts the fields through write() into a copy of the record. Item ids reach their
 * fields through statusField(), and kTrackingIds links those ids to the record's text keys, so
 * reading and writing use one mapping. Saving and planning notifications are separate steps:
 * applyNotificationSetting() acts on the switch held in memory and stores nothing.
 */
#include "account/AppAndWatchSettingsViewModel.h"

#include <string_view>
#include <utility>

#include "analytics/WQNotifications.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/VitalsFeatureManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

std::optional<UserAppSettings> storedRecord() {
  return UserAppSettings::find(UserProfileManager::currentUserEmail());
}

std::string textOf(const platform::Dictionary& item, const char* key) {
  const std::string* text = item.get(key).asString();
  return text ? *text : std::string();
}

// The item id whose status each tracking key holds.
constexpr std::pair<const char*, int64_t> kTrackingIds[] = {
    {"overview", 99}, {"bp", 101},     {"ekg", 103},       {"cardiogram", 104},  {"activity", 105},
    {"sleep", 106},   {"weight", 107}, {"musclefat", 108}, {"temperature", 109}, {"oxygen", 110},
};

}  // namespace

const std::array<const char*, 10>& AppAndWatchSettingsViewModel::trackingKeys() {
  static const std::array<const char*, 10> keys{"ekg",    "bp",        "activity",  "sleep",
                                                "weight", "overview",  "musclefat", "temperature",
                                                "oxygen", "cardiogram"};
  return keys;
}

// The region decides only the overview's first value, in place of the header's default; load() may
// then overwrite it from the record.
AppAndWatchSettingsViewModel::AppAndWatchSettingsViewModel()
    : overviewStatus(
          RegionAppDisplaySettingsConfiguration::selected()->dashboardOverviewDisplayEnabled) {}

AppAndWatchSettingsViewModel AppAndWatchSettingsViewModel::load() {
  AppAndWatchSettingsViewModel model;
  auto record = storedRecord();
  if (!record) {
    (void)model.save();
    return model;
  }
  // An entry of another key is skipped.
  for (const auto& entry : record->tracking())
    for (const auto& [key, id] : kTrackingIds)
      if (entry.key() == key)
        *model.statusField(id) = entry.value();
  model.notificationStatus = record->notification();
  model.syncCompleteNotificationStatus = record->syncCompleteNotification();
  model.insightNotificationStatus = record->insightsNotification();
  model.showDailyReportStatus = record->dailyReport();
  model.afibDetectionStatus = record->afibDetectionNotification();
  return model;
}

// Ties an id to its field by returning a pointer into this object. An id without a field, such as
// 102, gives null, so status() and setStatus() test the result. load() does not, because each id
// in kTrackingIds has a case here; a pair added there needs a case too.
bool* AppAndWatchSettingsViewModel::statusField(int64_t itemId) {
  switch (itemId) {
    case 99:
    case 100:
      return &overviewStatus;
    case 101:
      return &bloodPressureStatus;
    case 103:
      return &ekgStatus;
    case 104:
      return &cardiogramStatus;
    case 105:
      return &activityStatus;
    case 106:
      return &sleepStatus;
    case 107:
      return &weightStatus;
    case 108:
      return &muscleFatStatus;
    case 109:
      return &temperatureStatus;
    case 110:
      return &oxygenStatus;
    default:
      return nullptr;
  }
}

bool AppAndWatchSettingsViewModel::status(int64_t itemId) const {
  const bool* field = const_cast<AppAndWatchSettingsViewModel*>(this)->statusField(itemId);
  return field && *field;
}

bool AppAndWatchSettingsViewModel::setStatus(bool on, int64_t itemId) {
  if (bool* field = statusField(itemId))
    *field = on;
  // The result tells whether the save worked, not whether the id was known: setStatus(true, 102)
  // changes no field and still saves.
  return save();
}

bool AppAndWatchSettingsViewModel::save() const {
  auto stored = storedRecord();
  // Starting from a copy of the stored record carries along the values that write() does not set.
  UserAppSettings record = stored ? UserAppSettings(stored->detachedCopy()) : UserAppSettings();
  write(record);
  if (auto saved = UserProfileManager::saveUserAppSettings(std::move(record)); !saved) {
    LogManager::addLog("AppAndWatchSettingsViewModel", " app settings not saved");
    return false;
  }
  return true;
}

void AppAndWatchSettingsViewModel::write(UserAppSettings& record) const {
  // Built afresh from the ten keys, with the id as the link between key and field. With the weight
  // status off, "weight" finds id 107 and is written as 0. Keys are compared as string_view
  // because comparing two char pointers would compare addresses.
  platform::Dictionary tracking;
  for (const char* key : trackingKeys())
    for (const auto& [known, id] : kTrackingIds)
      if (std::string_view(key) == known)
        tracking.set(key, platform::Value(int64_t{status(id) ? 1 : 0}));
  record.setNotification(notificationStatus);
  record.setSyncCompleteNotification(syncCompleteNotificationStatus);
  record.setInsightsNotification(insightNotificationStatus);
  record.setDailyReport(showDailyReportStatus);
  record.setAfibDetectionNotification(afibDetectionStatus);
  record.setIsSynced(false);
  record.setTracking(tracking);
}

void AppAndWatchSettingsViewModel::reloadNotificationStatuses() {
  auto record = storedRecord();
  if (!record)
    return;
  insightNotificationStatus = record->insightsNotification();
  syncCompleteNotificationStatus = record->syncCompleteNotification();
  showDailyReportStatus = record->dailyReport();
  afibDetectionStatus = record->afibDetectionNotification();
}

bool AppAndWatchSettingsViewModel::setNotificationStatus(bool on) {
  // The order here is also the order of the four kept values: index i of one belongs to index i of
  // the other.
  bool* dependent[] = {&insightNotificationStatus, &syncCompleteNotificationStatus,
                       &showDailyReportStatus, &afibDetectionStatus};
  notificationStatus = on;
  if (!on) {
    // Only the first switch-off keeps the values. A second one finds the four already false and
    // would replace, say, {true, false, true, true} with four times false, leaving nothing to
    // bring back.
    if (!beforeNotificationsOff_)
      beforeNotificationsOff_ = {*dependent[0], *dependent[1], *dependent[2], *dependent[3]};
    for (bool* field : dependent)
      *field = false;
  } else if (beforeNotificationsOff_) {
    for (size_t i = 0; i < 4; ++i)
      *dependent[i] = (*beforeNotificationsOff_)[i];
    beforeNotificationsOff_.reset();
  } else {
    // Nothing is kept when the general switch has not been turned off through this model since the
    // last restore, so the record supplies the four values.
    reloadNotificationStatuses();
  }
  return save();
}

void AppAndWatchSettingsViewModel::applyNotificationSetting() const {
  auto& notifications = WQNotifications::shared();
  if (notificationStatus) {
    auto& medications = MedicationManager::shared();
    medications.scheduleReminders(medications.activeMedications(true));
    // The new reminder is planned in the completion, so that the removal does not take it away
    // along with the old ones.
    notifications.removePendingNotifications(
        "ekg", [](bool) { WQNotifications::shared().scheduleEKGReminderFromSettings(); });
    if (!UserProfileManager::hasPairedKorvaneWatch(true))
      ReminderManager::removeAllPendingReminderNotifications(
          [](bool) { ReminderManager::scheduleUserReminderNotifications(); });
    ReminderDataManager::replanAllReminderNotifications();
    return;
  }
  notifications.removePendingNotifications("reminder");
  notifications.removePendingNotifications("ekg");
  ReminderManager::removeAllPendingReminderNotifications();
  ReminderDataManager::removeAllPendingVitalReminderNotifications();
}

const std::vector<AppTrackingItem>& AppAndWatchSettingsViewModel::appTrackingItems() {
  // The rows are built once and kept, so a later change of the dashboard's items does not show in
  // this model.
  if (items_)
    return *items_;
  items_.emplace();
  for (const auto& entry : VitalsFeatureManager::shared().refreshDashboardItems()) {
    AppTrackingItem item;
    const platform::Value id = entry.get("id");
    // An id that is not a number becomes 0, which has no status field, so status(0) is false.
    item.id = id.isNumber() ? id.integerValue() : 0;
    item.key = textOf(entry, "key");
    item.title = textOf(entry, "name");
    item.description = textOf(entry, "description");
    item.image = textOf(entry, "selectedImage");
    items_->push_back(std::move(item));
  }
  return *items_;
}

}  // namespace vantaline
