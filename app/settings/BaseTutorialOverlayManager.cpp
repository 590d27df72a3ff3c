/*
 * Builds the ordered list of tutorial steps for a screen by copying them from the shared
 * catalogue. addOverlayItem() finds the catalogue entry through the screen's raw value and the
 * step through its key, and numbers each copy by its place in the list. The list is optional:
 * while it is absent nothing is appended, and an empty one is reported to callers as none.
 */
#include "settings/BaseTutorialOverlayManager.h"

#include <algorithm>

#include "platform/foundation/UserDefaults.h"
#include "settings/SyncDashboardTutorialManager.h"

namespace vantaline {

// These strings are matched against the catalogue's screenName, so changing one here alone makes
// addOverlayItem() find no entry. The empty string is reached only by a value outside the
// enumeration.
std::string rawValue(TutorialScreenName name) {
  using N = TutorialScreenName;
  switch (name) {
    case N::weightDashboard:
      return "WEIGHT_DASHBOARD";
    case N::bloodPressureDashboard:
      return "BLOOD_PRESSURE_DASHBOARD";
    case N::activityDashboard:
      return "ACTIVITY_DASHBOARD";
    case N::weightHistory:
      return "WEIGHT_HISTORY";
    case N::syncDashboard:
      return "SYNC_DASHBOARD";
    case N::history:
      return "HISTORY";
    case N::bpHistory:
      return "BP_HISTORY";
    case N::ekgHistory:
      return "EKG_HISTORY";
    case N::sleepHistory:
      return "SLEEP_HISTORY";
    case N::editMenu:
      return "EDIT_MENU";
    case N::dailyOverviewDashboard:
      return "DAILY_OVERVIEW_DASHBOARD";
    case N::symptomsDashboard:
      return "SYMPTOMS_DASHBOARD";
    case N::bloodPressureEKGDashboard:
      return "BLOOD_PRESSURE_EKG_DASHBOARD";
    case N::temperatureDashboard:
      return "TEMPERATURE_DASHBOARD";
  }
  return "";
}

std::optional<std::vector<TutorialOverlayDetailItem>> BaseTutorialOverlayManager::prepareOverlays(
    bool) {
  return std::nullopt;
}

// Every failed lookup ends silently, leaving the list as it was.
void BaseTutorialOverlayManager::addOverlayItem(const std::string& forKey) {
  if (!tutorialScreenName)
    return;
  const std::string screen = rawValue(*tutorialScreenName);
  const auto& catalogue = TutorialOverlayManager::shared().tutorialOverlayDetailList;
  auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                            [&](const auto& details) { return details.screenName == screen; });
  if (entry == catalogue.end())
    return;
  auto step = std::find_if(entry->messages.begin(), entry->messages.end(),
                           [&](const auto& item) { return item.name == forKey; });
  if (step == entry->messages.end() || !tutorialOverlayDetailItems)
    return;
  auto& list = *tutorialOverlayDetailItems;
  if (std::find(list.begin(), list.end(), *step) != list.end())
    return;
  // The number goes on a copy, so the shared catalogue stays unchanged. Numbering starts at 0:
  // with two steps listed, the next one gets 2.
  TutorialOverlayDetailItem added = *step;
  added.serialNumber = static_cast<int64_t>(list.size());
  list.push_back(std::move(added));
}

// The step's key doubles as the name of its user default, which is read only when onlyUnseen is
// true.
void BaseTutorialOverlayManager::addOverlayItem(const std::string& forKey, bool onlyUnseen) {
  if (onlyUnseen && platform::UserDefaults::standard()->boolForKey(forKey))
    return;
  addOverlayItem(forKey);
}

// Steps are compared by name. With A, B and C listed, A gives false while B and C give true; an
// absent or empty list gives true for any step.
bool BaseTutorialOverlayManager::showsSkipButton(const TutorialOverlayDetailItem& step) const {
  return !tutorialOverlayDetailItems || tutorialOverlayDetailItems->empty() ||
         tutorialOverlayDetailItems->front().name != step.name;
}

std::optional<std::vector<TutorialOverlayDetailItem>>
BaseTutorialOverlayManager::pendingOverlayItems() const {
  if (!tutorialOverlayDetailItems || tutorialOverlayDetailItems->empty())
    return std::nullopt;
  return *tutorialOverlayDetailItems;
}

// Call it once per rebuild, after the manager's own steps: unlike addOverlayItem(), it does not
// test for duplicates. The returned steps keep their own numbers, since only the appended copy is
// renumbered, and they are returned even when this manager has no list.
std::optional<std::vector<TutorialOverlayDetailItem>>
BaseTutorialOverlayManager::appendSyncTutorialItem(bool onlyUnseen) {
  auto sync = SyncDashboardTutorialManager::shared().prepareOverlays(onlyUnseen);
  if (!sync || sync->empty())
    return sync;
  if (tutorialOverlayDetailItems) {
    TutorialOverlayDetailItem item = sync->back();
    item.serialNumber = static_cast<int64_t>(tutorialOverlayDetailItems->size());
    tutorialOverlayDetailItems->push_back(std::move(item));
  }
  return sync;
}

// Clearing keeps the optional engaged, so addOverlayItem() can fill the list again; resetting it
// would turn later additions into no-ops.
void BaseTutorialOverlayManager::clearOverlayItems() {
  if (tutorialOverlayDetailItems)
    tutorialOverlayDetailItems->clear();
}

}  // namespace vantaline
