// AppAndWatchSettingsViewModel: the state of the app and watch settings screen: one on/off status
// per tracked vital, the notification switches and the daily report, loaded from and saved to the
// signed-in user's UserAppSettings record; the list of tracking rows (the dashboard's items); and
// the general switch's effect on the scheduled local notifications. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/UserAppSettings.h"
#include "settings/AppTrackingItem.h"

namespace vantaline {

class AppAndWatchSettingsViewModel {
 public:
  // The ten tracking keys a save writes.
  static const std::array<const char*, 10>& trackingKeys();

  // A view model at its initial values (the overview per the region, every other status on),
  // then the signed-in user's record copied in; without a record one is saved from those values.
  static AppAndWatchSettingsViewModel load();

  // The status of a tracking item id (99 to 110; 99 and 100 both the overview); false for 102
  // and any other id.
  bool status(int64_t itemId) const;
  // Stores the status of the id (an id without one changes nothing), then saves.
  bool setStatus(bool on, int64_t itemId);
  // Writes the statuses into a copy of the stored record (or a new one) and saves it; false when
  // the record could not be stored (logged). The night theme keeps its stored value.
  bool save() const;
  void write(UserAppSettings& record) const;
  // The four switches under the general one from the stored record; the general one untouched.
  void reloadNotificationStatuses();
  // The general switch: off turns the four switches under it off (kept here, to come back when
  // it is switched on during this visit); on brings them back. Then saved.
  bool setNotificationStatus(bool on);
  // Plans the local notifications again while the general switch is on, removes them while off.
  void applyNotificationSetting() const;

  // The tracking rows, built on first read from the dashboard's items.
  const std::vector<AppTrackingItem>& appTrackingItems();

  bool overviewStatus = true;
  bool ekgStatus = true;
  bool bloodPressureStatus = true;
  bool activityStatus = true;
  bool sleepStatus = true;
  bool weightStatus = true;
  bool muscleFatStatus = true;
  bool temperatureStatus = true;
  bool oxygenStatus = true;
  bool cardiogramStatus = true;
  bool notificationStatus = true;
  bool insightNotificationStatus = true;
  bool syncCompleteNotificationStatus = true;
  bool showDailyReportStatus = true;
  bool nightTheme = false;
  bool afibDetectionStatus = true;

 private:
  AppAndWatchSettingsViewModel();
  bool* statusField(int64_t itemId);
  std::optional<std::vector<AppTrackingItem>> items_;
  // The four switches as they were when the general one went off.
  std::optional<std::array<bool, 4>> beforeNotificationsOff_;
};

}  // namespace vantaline
