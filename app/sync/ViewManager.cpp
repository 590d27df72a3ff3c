/*
 * Derives the availability flags from the CloudUser feature and passes the history screens'
 * choices straight through to the standard user defaults. Flags and tab indices live in the one
 * shared object, while the history choices are read from the defaults on each call and so survive
 * a reset of that object.
 */
#include "sync/ViewManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/VitalsFeatureManager.h"
#include "sync/CloudDataManager.h"

namespace vantaline {

// The instance is created on first use and never deleted. A reset assigns a fresh ViewManager into
// the same object, so references handed out earlier stay valid and see the default values.
ViewManager& ViewManager::shared() {
  static ViewManager* instance = [] {
    auto* made = new ViewManager();
    platform::testing::registerReset("vantaline.ViewManager", [made] { *made = ViewManager(); });
    return made;
  }();
  return *instance;
}

void ViewManager::refreshAvailableTabs(bool restartEKGSync) {
  auto cloudUser = FeatureManager::shared().feature<CloudUser>();
  const bool cloud = cloudUser && cloudUser->isEnabled();
  isEKGAvailable = cloud;
  isMedicationAvailable = cloud;
  isInsightAvailable = cloud;
  // The extended report works on cloud data like the other premium features.
  isPremiumReportAvailable = cloud;
  isCareTeamAvailable = true;
  isRewardAvailable = true;
  // Tests the flag assigned just above, so the restart follows the user's present cloud state and
  // not the one before this refresh.
  if (restartEKGSync && isEKGAvailable)
    CloudDataManager::restartEKGSync();
}

void ViewManager::resetHistoryViewChoices() {
  auto path =
      platform::Bundle::main().pathForResource(VitalsFeatureManager::historyOptionPlist, "plist");
  if (!path)
    return;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isArray())
    return;
  auto defaults = platform::UserDefaults::standard();
  for (const platform::Value& entry : *table->asArray()) {
    // An entry without a text kind is skipped, and the remaining entries are still processed.
    const std::string* kind = entry[VitalsFeatureManager::KEY_HISTORY_KEY].asString();
    if (!kind)
      continue;
    // The suffixes match the accessor names below, which double as keys: a kind "bp" would clear
    // bpHistoryViewTypeList and bpHistorySelectedGraphChoice.
    defaults->removeObjectForKey(*kind + "HistoryViewTypeList");
    defaults->removeObjectForKey(*kind + "HistorySelectedGraphChoice");
  }
}

// #name turns the property name into the defaults key. Renaming a property therefore changes its
// key, and the value a user stored under the old name is no longer found.
#define VANTALINE_HISTORY_CHOICE(name)                               \
  int64_t ViewManager::name() const {                                \
    return platform::UserDefaults::standard()->integerForKey(#name); \
  }                                                                  \
  void ViewManager::set_##name(int64_t value) {                      \
    platform::UserDefaults::standard()->setInteger(value, #name);    \
  }
VANTALINE_HISTORY_CHOICE(bpHistorySelectedGraphChoice)
VANTALINE_HISTORY_CHOICE(weightHistorySelectedGraphChoice)
VANTALINE_HISTORY_CHOICE(activityHistorySelectedGraphChoice)
VANTALINE_HISTORY_CHOICE(sleepHistorySelectedGraphChoice)
VANTALINE_HISTORY_CHOICE(oxygenHistorySelectedGraphChoice)
VANTALINE_HISTORY_CHOICE(temperatureHistorySelectedGraphChoice)
VANTALINE_HISTORY_CHOICE(ekgHistorySelectedGraphChoice)
VANTALINE_HISTORY_CHOICE(cardiogramHistorySelectedGraphChoice)
#undef VANTALINE_HISTORY_CHOICE

#define VANTALINE_HISTORY_VIEW_TYPE(name)                         \
  bool ViewManager::name() const {                                \
    return platform::UserDefaults::standard()->boolForKey(#name); \
  }                                                               \
  void ViewManager::set_##name(bool value) {                      \
    platform::UserDefaults::standard()->setBool(value, #name);    \
  }
VANTALINE_HISTORY_VIEW_TYPE(bpHistoryViewTypeList)
VANTALINE_HISTORY_VIEW_TYPE(weightHistoryViewTypeList)
VANTALINE_HISTORY_VIEW_TYPE(activityHistoryViewTypeList)
VANTALINE_HISTORY_VIEW_TYPE(sleepHistoryViewTypeList)
VANTALINE_HISTORY_VIEW_TYPE(oxygenHistoryViewTypeList)
VANTALINE_HISTORY_VIEW_TYPE(temperatureHistoryViewTypeList)
#undef VANTALINE_HISTORY_VIEW_TYPE

}  // namespace vantaline
