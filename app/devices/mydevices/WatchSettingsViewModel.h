// WatchSettingsViewModel: the rows of the watch settings screen and their states. The rows come
// from the bundle's "WatchSettingsOptions-Prod" list (the time, distance and date format rows
// only where the selected region offers them); their states load from the signed-in user's
// UserWatchSettings and are written back by save(), which also starts a transfer with a paired
// watch and uploads the profile. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "data/UserWatchSettings.h"
#include "health/AppTrackingCells.h"

namespace vantaline {

class WatchSettingsViewModel {
 public:
  // Row tags: the all-notifications row, an app's row, the three format rows and the three
  // button rows (watch reminders, automatic sleep, events).
  static constexpr int64_t allNotificationsTag = 500;
  static constexpr int64_t appNotificationTag = 501;
  static constexpr int64_t timeFormatTag = 506;
  static constexpr int64_t distanceTag = 507;
  static constexpr int64_t dateFormatTag = 508;
  static constexpr int64_t remindersTag = 509;
  static constexpr int64_t autoSleepTag = 510;
  static constexpr int64_t eventsTag = 511;

  // The rows with the stored states. Without a record the rows' defaults are saved at once; a
  // record without notification entries gets the rows' switches saved first.
  static std::shared_ptr<WatchSettingsViewModel> load();

  // The rows, built on the first read; the screen changes their statuses in place.
  std::vector<AppTrackingItem>& appTrackingItems();
  // The rows from the options list, in its order.
  static std::vector<AppTrackingItem> loadAppTrackingItems();

  // Writes every row into the record (a new one without a stored one) and saves it; a saved
  // record goes to a paired watch. Then the profile upload.
  void save();
  // As save(), writing only the notification rows (not the last row's tag).
  void saveNotificationSwitches();
  // Whether the rows differ from the stored record; false without one.
  bool hasChanges() const;
  // Whether the all-notifications row is off.
  bool areAllNotificationsOff() const;

 private:
  void store(UserWatchSettings settings, const platform::Dictionary& notifications);
  std::optional<std::vector<AppTrackingItem>> items_;
};

}  // namespace vantaline
