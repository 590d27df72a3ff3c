// WeightDashboardTutorialManager: the steps of the weight tile's tutorial, in order, for the
// user's weight goal, the stored weight readings and the selected region. Its one instance, made
// on first use, names the screen weightDashboard and reloads its goal and readings on every
// preparation. With onlyUnseen a step whose shown mark (the user default of its key) is set is
// left out; the card marks steps, this manager only reads the marks. Main thread.
#pragma once

#include <optional>
#include <vector>

#include "data/Weight.h"
#include "history/SharedTutorialOverlayManager.h"

namespace vantaline {

class WeightDashboardTutorialManager
    : public SharedTutorialOverlayManager<WeightDashboardTutorialManager,
                                          TutorialScreenName::weightDashboard> {
 public:
  static constexpr const char* addNewReadingStep = "TUTORIAL_OVERLAY_WEIGHT_ADD_NEW_READING";
  static constexpr const char* addGoalStep = "TUTORIAL_OVERLAY_WEIGHT_ADD_GOAL";
  static constexpr const char* editGoalStep = "TUTORIAL_OVERLAY_WEIGHT_EDIT_GOAL";
  static constexpr const char* progressViewStep = "TUTORIAL_OVERLAY_WEIGHT_PROGRESS_VIEW";
  static constexpr const char* startReadingStep = "TUTORIAL_OVERLAY_WEIGHT_START_READING";
  static constexpr const char* lastReadingStep = "TUTORIAL_OVERLAY_WEIGHT_LAST_READING";
  static constexpr const char* goalStep = "TUTORIAL_OVERLAY_WEIGHT_GOAL";
  static constexpr const char* latestReadingStep = "TUTORIAL_OVERLAY_WEIGHT_LATEST_READING";

  // Empties the steps, reads the user's goals record and the kept readings above 0, oldest
  // first (an empty answer keeps the previous list).
  void loadTutorialData();
  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;
  // The weight tile's readings (WeightDataManager::dashboardWeightReadings).
  std::vector<Weight> dashboardWeightReadings() const;

  // The weight goal (kilograms) of the user's goals record; none without a record.
  std::optional<double> userGoals;
  std::vector<Weight> weightReadings;
  double currentWeightReading = 0;
  double lastWeightReading = 0;
  double startingWeightReading = 0;

 private:
  friend SharedTutorialOverlayManager;
  WeightDashboardTutorialManager() { loadTutorialData(); }
  // Forgets the data without reading the database, which may not be open yet.
  void forgetForReset();
};

}  // namespace vantaline
