// VitalsFeatureManager: which vitals the app offers to the signed-in user, and in which lists: the
// dashboard tiles, the daily overview sections, the history options, the share types, the
// app-settings switches and the deep-link targets. A vital is offered when the user has not
// switched it off, the region allows it, and either a paired device family measures it (by the
// device matrix) or readings of it are stored (or the region allows entering it by hand).
// It reads three property lists of the bundle ("DashboardTileItems", "DailyOverViewItems" and
// the history options), the paired devices, the user's switches and the region's settings, anew
// on each call. Main thread; no queues of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

class VitalsFeatureManager {
 public:
  // An entry of a bundle property list, handed on unchanged.
  using ItemList = std::vector<platform::Dictionary>;

  static VitalsFeatureManager& shared();

  static constexpr const char* historyOptionPlist = "HistoryOptions";
  static constexpr const char* KEY_HISTORY_KEY = "key";
  static constexpr const char* dashboardItemPlist = "DashboardTileItems";
  static constexpr const char* overviewItemPlist = "DailyOverViewItems";

  // The tile ids, also the keys of appSettings.
  static constexpr int64_t extendedOverviewTile = 99;
  static constexpr int64_t overviewTile = 100;
  static constexpr int64_t bloodPressureTile = 101;
  static constexpr int64_t bpAndEKGTile = 102;
  static constexpr int64_t ekgTile = 103;
  static constexpr int64_t cardiogramTile = 104;
  static constexpr int64_t activityTile = 105;
  static constexpr int64_t sleepTile = 106;
  static constexpr int64_t weightTile = 107;
  static constexpr int64_t muscleFatTile = 108;
  static constexpr int64_t temperatureTile = 109;
  static constexpr int64_t oxygenTile = 110;

  // The tile id of a switch key of VitalsTracking ("ekg" 103, "overview" 100, ...); none for a
  // key outside the table (exact, case-sensitive).
  static std::optional<int64_t> tileForTrackingKey(const std::string& key);
  // The integer "id" of an item; none when it has none.
  static std::optional<int64_t> itemID(const platform::Dictionary& item);

  // The bundle's property list of that name (extension "plist") as an array of dictionaries;
  // none when the file is missing, is no array, or an element is no dictionary.
  static std::optional<ItemList> loadPlistArray(const std::string& name);

  // The three bundle lists, read on first use (none when the file failed to load).
  const std::optional<ItemList>& dashboardItemList();
  const std::optional<ItemList>& historyItemList();
  const std::optional<ItemList>& overviewItemList();
  // Reads the three lists again (the dashboard screen does when it is set up).
  void reloadItemLists();

  // The user's own switches by tile id, as decimal text ("103") to a Bool. Emptied at sign-out.
  platform::Dictionary appSettings;

  // Merges the signed-in user's switches into appSettings while the region hides switched-off
  // vitals (hideDisabledVitalFeature); otherwise appSettings is left as it is.
  void loadUserVitalSettings();

  // Recomputes the paired device families, then filteredDashItemList (with the user's switches
  // unless ignoringUserSettings), filteredHistoryItemList and shareTypeList (both always with
  // the switches).
  void refreshAvailability(bool ignoringUserSettings);

  // The dashboard tiles to show, in ascending id order (the overview tile first); empty without
  // "DashboardTileItems". Also left in filteredDashItemList.
  ItemList availableDashboardItems(bool excludingExtendedOverview, bool ignoringUserSettings);
  // The tiles the device, region and stored-data rules allow, whatever the user's switches say;
  // never the blood-pressure-with-ECG tile. Also left in filteredDashItemList.
  ItemList refreshDashboardItems();
  // The daily overview sections to show, in the order of "DailyOverViewItems" (device families
  // as last computed).
  ItemList availableDailyOverviewItems();

  // Results of the last refreshAvailability.
  std::vector<std::string> shareTypeList;
  std::optional<ItemList> filteredDashItemList;
  std::optional<ItemList> filteredHistoryItemList;
  // The ECG tile item, kept by refreshDashboardItems.
  platform::Dictionary ekgItem;

  // --- Which vitals are offered ---
  // The user's switch (appSettings; the ECG switch for blood pressure with ECG), unless
  // ignoringUserSetting; the region's prerequisite; the device matrix for the paired families;
  // then the stored readings or manual entry. The device flags below are those last computed.
  bool isBloodPressureOffered(bool ignoringUserSetting);
  bool isBPAndEKGOffered(bool ignoringUserSetting);
  bool isEKGOffered(bool ignoringUserSetting);
  // The region shows the partner heart-rhythm app and it is installed, or a cardiogram is stored.
  bool isCardiogramOffered(bool ignoringUserSetting);
  bool isActivityOffered(bool ignoringUserSetting);
  bool isSleepOffered(bool ignoringUserSetting);
  bool isWeightOffered(bool ignoringUserSetting);
  bool isMuscleFatOffered(bool ignoringUserSetting);
  bool isTemperatureOffered(bool ignoringUserSetting);
  bool isOxygenOffered(bool ignoringUserSetting);
  // Whether a paired device family measures muscle and fat (by the device matrix) and, unless
  // ignoringUserSetting, the user has not switched muscle and fat off. The paired families are
  // read again; stored readings and manual entry do not count.
  bool anyPairedDeviceSupportsFeature(bool ignoringUserSetting);
  // Whether the history screen of that deep-link name is offered (user switches respected); true
  // for a name of no history screen.
  bool isHistoryScreenAvailable(const std::string& screenName);
  // Whether the dashboard screen of that deep-link name is offered, and its tile id; (false, 0)
  // for a name of no dashboard screen.
  std::pair<bool, int64_t> dashboardScreenAvailability(const std::string& screenName);

  // The paired device families, as last computed.
  bool isKVAvailable = false;
  bool isEKGAvailable = false;
  bool isDuetraAvailable = false;
  bool isBPAvailable = false;
  bool isThermometerAvailable = false;
  bool isOximeterAvailable = false;
  bool isBCMAvailable = false;
  bool isWeightScaleAvailable = false;

 private:
  bool isOffered(int64_t tile, bool ignoringUserSetting);
  // Recomputes the eight family flags from the registered devices and the ECG settings.
  void refreshDeviceFlags();

  struct LazyList {
    bool loaded = false;
    std::optional<ItemList> items;
  };
  const std::optional<ItemList>& lazyList(LazyList& list, const std::string& name);
  LazyList dashboardItems_;
  LazyList historyItems_;
  LazyList overviewItems_;
};

}  // namespace vantaline
