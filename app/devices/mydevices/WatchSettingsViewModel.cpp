/*
 * Builds the rows of the watch settings screen from a bundled list, lays the stored record's
 * values over them and writes them back. A row's kind is decided by its tag while the list is
 * read, and by its localised title afterwards. Loading and both ways of saving share the rows
 * cached in items_, and both saves end in store(), which persists the record before it starts the
 * watch transfer and the profile upload. hasChanges() and areAllNotificationsOff() only look at
 * the cache, so they answer false until appTrackingItems() has built it.
 */
#include "devices/mydevices/WatchSettingsViewModel.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "sync/SynchronizationManager.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace watchsettingsrows {

// What a row means, by the localised text of its title key.
enum class Meaning { timeFormat, distance, dateFormat, switchRow };

// Titles were translated when the rows were built, so the same keys are translated again here to
// compare. A title that matches none of the three counts as a switch, stored under its
// notificationKey.
Meaning meaningOf(const AppTrackingItem& item) {
  if (item.title == localized("Time format"))
    return Meaning::timeFormat;
  if (item.title == localized("Distance"))
    return Meaning::distance;
  if (item.title == localized("Date format"))
    return Meaning::dateFormat;
  return Meaning::switchRow;
}

std::optional<UserWatchSettings> storedSettings() {
  return UserWatchSettings::find(UserProfileManager::currentUserEmail());
}

}  // namespace watchsettingsrows
namespace rows = watchsettingsrows;

// A missing file, a failed parse or a root that is not an array gives an empty list.
std::vector<AppTrackingItem> WatchSettingsViewModel::loadAppTrackingItems() {
  std::vector<AppTrackingItem> items;
  auto path = platform::Bundle::main().pathForResource("WatchSettingsOptions-Prod", "plist");
  if (!path)
    return items;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return items;
  const auto display = RegionAppDisplaySettingsConfiguration::selected();
  for (const platform::Value& entry : *list->asArray()) {
    const platform::Dictionary* row = entry.asDictionary();
    // The null check comes first because the later checks read through the pointer. An entry
    // without an integer tag or a text name is skipped and the rest still load.
    if (!row || row->empty() || !row->get("tag").isInteger() || !row->get("name").asString())
      continue;
    const int64_t tag = row->get("tag").longLongValue();
    // The region's flags can drop only the three format rows; a row with another tag passes
    // whatever they say.
    if ((tag == timeFormatTag && !display->watchSettingsTimeFormatEnabled) ||
        (tag == distanceTag && !display->watchSettingsDistanceFormatEnabled) ||
        (tag == dateFormatTag && !display->watchSettingsDateFormatEnabled))
      continue;
    AppTrackingItem item;
    item.id = 0;
    item.title = replacingAppNamePlaceholder(localized(*row->get("name").asString()));
    // A row whose entry gives no numeric status starts switched on.
    item.status = row->get("status").isNumber() ? row->get("status").boolValue() : true;
    item.tag = tag;
    item.notificationKey = row->get("notificationKey").stringOr("");
    items.push_back(std::move(item));
  }
  return items;
}

// Returns the cached vector itself, so changes made through the reference are what save() and
// hasChanges() see later.
std::vector<AppTrackingItem>& WatchSettingsViewModel::appTrackingItems() {
  if (!items_)
    items_ = loadAppTrackingItems();
  return *items_;
}

std::shared_ptr<WatchSettingsViewModel> WatchSettingsViewModel::load() {
  auto model = std::make_shared<WatchSettingsViewModel>();
  auto settings = rows::storedSettings();
  if (!settings) {
    // Without a record there is nothing to lay over the rows, which already hold the defaults
    // being saved.
    model->save();
    return model;
  }
  if (settings->notifications().empty()) {
    model->saveNotificationSwitches();
    // Read again so that the loop below runs over the entries just saved; with none it would not
    // run and the rows would keep their defaults.
    settings = rows::storedSettings();
    if (!settings)
      return model;
  }
  auto& items = model->appTrackingItems();
  // The format rows take the stored values only while a notification entry is stored.
  for (const WatchNotification& entry : settings->notifications())
    for (AppTrackingItem& item : items) {
      // A key match wins over the row's meaning: the entry's value is taken and the format cases
      // are skipped for this pair.
      if (item.notificationKey == entry.key()) {
        item.status = entry.value();
        continue;
      }
      switch (rows::meaningOf(item)) {
        case rows::Meaning::timeFormat:
          // The row is on for the 12-hour clock, so a stored is24Hour of true gives status false.
          // save() inverts it the same way.
          item.status = !settings->is24Hour();
          break;
        case rows::Meaning::distance:
          item.status = settings->distanceUnit() != 0;
          break;
        case rows::Meaning::dateFormat:
          item.status = settings->dateFormat() == 0;
          break;
        case rows::Meaning::switchRow:
          break;
      }
    }
  return model;
}

void WatchSettingsViewModel::save() {
  // Starting from the stored record keeps the fields that no row sets.
  UserWatchSettings settings = rows::storedSettings().value_or(UserWatchSettings());
  platform::Dictionary notifications;
  for (const AppTrackingItem& item : appTrackingItems())
    switch (rows::meaningOf(item)) {
      case rows::Meaning::timeFormat:
        settings.setIs24Hour(!item.status);
        break;
      case rows::Meaning::distance:
        settings.setDistanceUnit(item.status ? 1 : 0);
        break;
      case rows::Meaning::dateFormat:
        // The date row is inverted against its number: on is stored as 0 and off as 1, while the
        // distance row stores on as 1.
        settings.setDateFormat(item.status ? 0 : 1);
        break;
      case rows::Meaning::switchRow:
        notifications.set(item.notificationKey, platform::Value(item.status));
        break;
    }
  store(std::move(settings), notifications);
}

// The time, distance and date fields of the record are left as stored, because only the dictionary
// is filled here. items.back() is read inside the loop, so an empty list never reaches it.
void WatchSettingsViewModel::saveNotificationSwitches() {
  UserWatchSettings settings = rows::storedSettings().value_or(UserWatchSettings());
  const auto& items = appTrackingItems();
  platform::Dictionary notifications;
  for (const AppTrackingItem& item : items)
    if (item.tag != items.back().tag)
      notifications.set(item.notificationKey, platform::Value(item.status));
  store(std::move(settings), notifications);
}

void WatchSettingsViewModel::store(UserWatchSettings settings,
                                   const platform::Dictionary& notifications) {
  settings.setNotifications(notifications);
  auto saved = UserProfileManager::saveUserWatchSettings(std::move(settings));
  // Nothing goes to the watch or the cloud after a failed save.
  if (!saved) {
    LogManager::addError(saved.error(), "WatchSettingsViewModel: the settings were not saved");
    return;
  }
  ConnectedDeviceManager::shared().startWatchTransferIfPaired();
  SynchronizationManager::shared().syncProfile();
}

// Being const, it cannot build the rows; rows never read count as unchanged.
bool WatchSettingsViewModel::hasChanges() const {
  auto settings = rows::storedSettings();
  if (!settings || !items_)
    return false;
  const std::vector<AppTrackingItem>& items = *items_;
  for (const WatchNotification& entry : settings->notifications()) {
    // Only the first row with the entry's key is compared, and an entry without a row is no
    // change.
    auto first = std::find_if(items.begin(), items.end(), [&](const AppTrackingItem& item) {
      return item.notificationKey == entry.key();
    });
    if (first != items.end() && first->status != entry.value())
      return true;
  }
  for (const AppTrackingItem& item : items)
    switch (rows::meaningOf(item)) {
      case rows::Meaning::timeFormat:
        // Equal values mean a difference here, as the row is on for 12 hours: status true with
        // is24Hour true is a change.
        if (item.status == settings->is24Hour())
          return true;
        break;
      case rows::Meaning::distance:
        if (item.status != (settings->distanceUnit() != 0))
          return true;
        break;
      case rows::Meaning::dateFormat:
        if (item.status == (settings->dateFormat() != 0))
          return true;
        break;
      case rows::Meaning::switchRow:
        break;
    }
  return false;
}

// The row is found by its translated title, not by its tag; a list without that row gives false.
bool WatchSettingsViewModel::areAllNotificationsOff() const {
  if (!items_)
    return false;
  const std::string title = localized("All Notifications");
  for (const AppTrackingItem& item : *items_)
    if (item.title == title)
      return !item.status;
  return false;
}

}  // namespace vantaline
