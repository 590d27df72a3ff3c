// BaseTutorialOverlayManager: the base of the tutorial-overlay managers of the dashboard, history
// and edit-menu screens. A manager names its screen and holds the list of overlay items it will
// show; prepareOverlays() rebuilds that list for the screen's state (with onlyUnseen, leaving out
// the steps whose shown mark is set) and returns it, none when it is empty.
// TutorialScreenName: the tutorial screens, with their raw values ("SYNC_DASHBOARD", ...).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/TutorialOverlayManager.h"

namespace vantaline {

enum class TutorialScreenName {
  weightDashboard,
  bloodPressureDashboard,
  activityDashboard,
  weightHistory,
  syncDashboard,
  history,
  bpHistory,
  ekgHistory,
  sleepHistory,
  editMenu,
  dailyOverviewDashboard,
  symptomsDashboard,
  bloodPressureEKGDashboard,
  temperatureDashboard,
};
std::string rawValue(TutorialScreenName name);

class BaseTutorialOverlayManager {
 public:
  virtual ~BaseTutorialOverlayManager() = default;

  // The screen's steps for its current state; each manager decides. The base has none.
  virtual std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen);
  // Appends the catalogue's step of that key for this manager's screen, numbered by its position;
  // nothing when the catalogue has no such step, the list is absent or already holds the key.
  void addOverlayItem(const std::string& forKey);
  // The same only when the step's shown mark (the user default of its key) is not set, or when
  // onlyUnseen is false.
  void addOverlayItem(const std::string& forKey, bool onlyUnseen);
  // Whether the step's overlay offers Skip: on every step but the first listed (the last shown);
  // a step the list does not hold offers it too.
  bool showsSkipButton(const TutorialOverlayDetailItem& step) const;
  // A copy of the current steps; none when the list is absent or empty.
  std::optional<std::vector<TutorialOverlayDetailItem>> pendingOverlayItems() const;
  // Appends the data-sync step (the sync dashboard's last step, with onlyUnseen as given) after
  // this manager's steps, numbered after them; nothing when the sync dashboard has none. Returns
  // the sync dashboard's steps.
  std::optional<std::vector<TutorialOverlayDetailItem>> appendSyncTutorialItem(bool onlyUnseen);

  std::optional<TutorialScreenName> tutorialScreenName;
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialOverlayDetailItems;

 protected:
  // Empties the step list before a rebuild; a list taken away stays away.
  void clearOverlayItems();
};

}  // namespace vantaline
