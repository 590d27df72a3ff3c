// The lists VitalsFeatureManager hands out: the dashboard tiles, the history options, the share
// types, the app-settings switches and the daily overview sections of the offered vitals.

#include <algorithm>
#include <functional>

#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"

namespace vantaline {

namespace vitalslists {

using ItemList = VitalsFeatureManager::ItemList;

// Falls back to a configuration built from an empty dictionary, so a region without device
// settings gets that class's default answer instead of a fixed no.
bool regionHasEKGFeature() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->devicesConfiguration)
    return settings->devicesConfiguration->isEKGFeatureAvailable();
  return RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
}

// An item without an id matches no id, not even 0, although sortByID ranks it as 0.
bool hasID(const platform::Dictionary& item, int64_t id) {
  return VitalsFeatureManager::itemID(item) == id;
}

void removeID(ItemList& items, int64_t id) {
  std::erase_if(items, [id](const platform::Dictionary& item) { return hasID(item, id); });
}

// The pointer leads into the list passed in, so that list must stay alive and unchanged while it
// is used. Null means no list or no such item.
const platform::Dictionary* firstWithID(const std::optional<ItemList>& items, int64_t id) {
  if (!items)
    return nullptr;
  for (const auto& item : *items)
    if (hasID(item, id))
      return &item;
  return nullptr;
}

// Ascending "id"; an item without one counts as 0. Stable, so equal ids keep their order.
void sortByID(ItemList& items) {
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return VitalsFeatureManager::itemID(a).value_or(0) <
           VitalsFeatureManager::itemID(b).value_or(0);
  });
}

const std::string* textOf(const platform::Dictionary& item, const char* key) {
  const platform::Value* value = item.find(key);
  return value ? value->asString() : nullptr;
}

}  // namespace vitalslists

// Switches and device flags are loaded first because the checks below read them through isOffered.
// The argument reaches just the dashboard tiles; the history options and share types pass false
// and so keep honouring the user's switches.
void VitalsFeatureManager::refreshAvailability(bool ignoringUserSettings) {
  namespace vl = vitalslists;
  loadUserVitalSettings();
  refreshDeviceFlags();
  // An empty list rather than an absent one, since availableDashboardItems dereferences it without
  // a test even when there is no item table.
  filteredDashItemList = ItemList();
  filteredHistoryItemList = ItemList();

  using Check = bool (VitalsFeatureManager::*)(bool);
  static const std::pair<int64_t, Check> kTileChecks[] = {
      {bloodPressureTile, &VitalsFeatureManager::isBloodPressureOffered},
      {bpAndEKGTile, &VitalsFeatureManager::isBPAndEKGOffered},
      {ekgTile, &VitalsFeatureManager::isEKGOffered},
      {cardiogramTile, &VitalsFeatureManager::isCardiogramOffered},
      {activityTile, &VitalsFeatureManager::isActivityOffered},
      {sleepTile, &VitalsFeatureManager::isSleepOffered},
      {weightTile, &VitalsFeatureManager::isWeightOffered},
      {muscleFatTile, &VitalsFeatureManager::isMuscleFatOffered},
      {temperatureTile, &VitalsFeatureManager::isTemperatureOffered},
      {oxygenTile, &VitalsFeatureManager::isOxygenOffered},
  };
  // The order of the item table is kept, and an item whose id has no check is dropped. The
  // overview tiles have no entry in kTileChecks, so availableDashboardItems adds them afterwards.
  if (const auto& items = dashboardItemList())
    for (const auto& item : *items) {
      auto id = itemID(item);
      if (!id)
        continue;
      for (const auto& [tile, check] : kTileChecks)
        if (tile == *id && (this->*check)(ignoringUserSettings))
          filteredDashItemList->push_back(item);
    }

  static const std::pair<const char*, Check> kHistoryChecks[] = {
      {"bp", &VitalsFeatureManager::isBloodPressureOffered},
      {"activity", &VitalsFeatureManager::isActivityOffered},
      {"sleep", &VitalsFeatureManager::isSleepOffered},
      {"weight", &VitalsFeatureManager::isWeightOffered},
      {"ekg", &VitalsFeatureManager::isEKGOffered},
      {"bpAndEKG", &VitalsFeatureManager::isBPAndEKGOffered},
      {"temperature", &VitalsFeatureManager::isTemperatureOffered},
      {"oxygen", &VitalsFeatureManager::isOxygenOffered},
      {"cardiogram", &VitalsFeatureManager::isCardiogramOffered},
  };
  if (const auto& items = historyItemList())
    for (const auto& item : *items) {
      const std::string* key = vl::textOf(item, KEY_HISTORY_KEY);
      if (!key)
        continue;
      for (const auto& [name, check] : kHistoryChecks)
        if (*key == name && (this->*check)(false))
          filteredHistoryItemList->push_back(item);
    }

  static const std::pair<const char*, Check> kShareTypes[] = {
      {"BP", &VitalsFeatureManager::isBloodPressureOffered},
      {"Activity", &VitalsFeatureManager::isActivityOffered},
      {"Sleep", &VitalsFeatureManager::isSleepOffered},
      {"Weight", &VitalsFeatureManager::isWeightOffered},
      {"Temperature", &VitalsFeatureManager::isTemperatureOffered},
      {"Oxygen", &VitalsFeatureManager::isOxygenOffered},
  };
  // Cleared before refilling, or a second refresh would list the types twice. The order is that of
  // kShareTypes.
  shareTypeList.clear();
  for (const auto& [type, check] : kShareTypes)
    if ((this->*check)(false))
      shareTypeList.emplace_back(type);
}

VitalsFeatureManager::ItemList VitalsFeatureManager::availableDashboardItems(
    bool excludingExtendedOverview,
    bool ignoringUserSettings) {
  namespace vl = vitalslists;
  refreshAvailability(ignoringUserSettings);
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  // A reference, so the edits below also change the stored filteredDashItemList; the caller gets a
  // copy.
  ItemList& items = *filteredDashItemList;
  if (display->dashboardOverviewDisplayEnabled)
    if (const auto* overview = vl::firstWithID(dashboardItemList(), overviewTile))
      items.push_back(*overview);
  // A region without its own dashboard features reads them as the defaults; the extended
  // overview is the one form that replaces the plain overview tile.
  if (display->dashboardFeatures.overview == FeatureType::EXTENDED) {
    // With the overview display enabled and the EXTENDED form, the plain tile added above is taken
    // out again. If excludingExtendedOverview is also true, the list ends up with neither
    // overview.
    vl::removeID(items, overviewTile);
    if (!excludingExtendedOverview)
      if (const auto* extended = vl::firstWithID(dashboardItemList(), extendedOverviewTile))
        items.push_back(*extended);
  } else {
    vl::removeID(items, extendedOverviewTile);
  }
  if (!vl::regionHasEKGFeature())
    vl::removeID(items, ekgTile);
  vl::sortByID(items);
  return items;
}

VitalsFeatureManager::ItemList VitalsFeatureManager::refreshDashboardItems() {
  namespace vl = vitalslists;
  // Emptied first so that no item of an earlier call survives; with several ECG items the last one
  // is kept.
  ekgItem = platform::Dictionary();
  if (const auto& items = dashboardItemList())
    for (const auto& item : *items)
      if (vl::hasID(item, ekgTile))
        ekgItem = item;
  // Must run before isDuetraAvailable is read below, as this call refreshes the device flags. The
  // user's switches are ignored for these tiles.
  ItemList items = availableDashboardItems(false, true);
  vl::removeID(items, bpAndEKGTile);
  const bool hasECG = std::any_of(items.begin(), items.end(),
                                  [](const auto& item) { return vl::hasID(item, ekgTile); });
  // With isDuetraAvailable set, the ECG tile is added even though isEKGOffered refused it, for
  // instance because the region lists no separate recorder.
  if (!hasECG && isDuetraAvailable)
    items.push_back(ekgItem);
  // Needed again because the item pushed above did not pass the region test.
  if (!vl::regionHasEKGFeature())
    vl::removeID(items, ekgTile);
  vl::sortByID(items);
  // items is a copy, so the stored list has to be replaced to match what is returned.
  filteredDashItemList = items;
  return items;
}

VitalsFeatureManager::ItemList VitalsFeatureManager::availableDailyOverviewItems() {
  namespace vl = vitalslists;
  // Works on a copy and refreshes nothing itself: the checks use the switches and device flags as
  // last loaded.
  ItemList items = overviewItemList().value_or(ItemList());
  // Functions instead of member pointers, because the "ekg" section stays when either of two
  // checks passes. Sections whose key is not in this table are left in the list.
  const std::pair<const char*, std::function<bool()>> kSections[] = {
      {"bp", [this] { return isBloodPressureOffered(false); }},
      {"activity", [this] { return isActivityOffered(false); }},
      {"sleep", [this] { return isSleepOffered(false); }},
      {"ekg", [this] { return isEKGOffered(false) || isBPAndEKGOffered(false); }},
      {"weight", [this] { return isWeightOffered(false); }},
      {"musclefat", [this] { return isMuscleFatOffered(false); }},
      {"temperature", [this] { return isTemperatureOffered(false); }},
      {"oxygen", [this] { return isOxygenOffered(false); }},
      {"cardiogram", [this] { return isCardiogramOffered(false); }},
  };
  for (const auto& [key, offered] : kSections) {
    const bool present = std::any_of(items.begin(), items.end(), [key = key](const auto& item) {
      const std::string* text = vl::textOf(item, "key");
      return text && *text == key;
    });
    // Presence is tested first so that a section missing from the list costs no check, which may
    // query the database.
    if (present && !offered())
      std::erase_if(items, [key = key](const auto& item) {
        const std::string* text = vl::textOf(item, "key");
        return text && *text == key;
      });
  }
  return items;
}

}  // namespace vantaline
