// DashboardActivityViewModel: today's activity as the dashboard's activity tile shows it: total
// steps, the kinds of steps of a device day, distance (in the user's watch unit), calories, the
// start of the reading shown, whether it came from the health store, and the step goal. Made, it
// loads today's day at once; reloadData() loads it again. It also hands out the tile's tutorial
// steps one at a time, last first.
//
// ActivityDashboardTutorialManager decides which tutorial steps the activity dashboard offers,
// and in which order; activityDashboardFeatureType() is the region's form of the activity tile.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "settings/BaseTutorialOverlayManager.h"
#include "settings/TutorialObserver.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/HealthStoreActivities.h"

namespace vantaline {

// The activity entry of the selected region's dashboard features; STANDARD when the region gives
// none.
FeatureType activityDashboardFeatureType();
// Whether any day with steps is stored, from a device or the health store.
bool hasActivityReading();
// The step goal of the signed-in user's "UserGoals" record; none without one.
std::optional<int64_t> signedInStepGoal();
// A figure of the activity tiles as whole steps (or calories) in "en-GB" decimal style
// ("12,345"), the fraction dropped; "--" without a value and for one that is no finite number
// within the 64-bit range.
std::string activityWholeNumberText(const std::optional<double>& value);
// A decimal figure (calories, distance) in "en-GB" decimal style, at most three fraction digits
// ("1,234.5"); "--" without a value, for one that is not finite, or when it cannot be formatted.
std::string activityDecimalText(const std::optional<double>& value);

class DashboardActivityViewModel {
 public:
  DashboardActivityViewModel();

  // Loads today's reading: without one the figures are cleared and, for the compact tile, the
  // latest reading of any day gives updatedTime. updatedTime is when the reading's figures were
  // taken (a device day's transfer), not the start of its day.
  void reloadData();
  void resetValues();
  void loadLastReadingDate();
  // Hands out the last pending tutorial step (none when there is none); with onlyUnseen and
  // isDismissed the step handed out is marked as shown.
  void getNextTutorialOverlay(bool onlyUnseen, bool isDismissed);

  // The goal's steps still to walk (0 when reached or without a goal); a step count that is no
  // finite number counts as none.
  int64_t stepsAwayFromGoal() const;
  bool isGoalReached() const;

  std::optional<double> stepsCount;
  std::optional<double> normalSteps;
  std::optional<double> joggingSteps;
  std::optional<double> briskSteps;
  std::optional<double> aerobicSteps;
  std::optional<int64_t> updatedTime;
  std::optional<double> calories;
  std::optional<double> distance;
  bool isFirstTime = true;
  bool isFromAppleHealth = false;
  bool hasLastReadingDate = true;
  std::optional<std::string> readingAppType;
  // The goal's steps; set by the views.
  std::optional<int64_t> userGoals;
  std::optional<std::vector<TutorialOverlayDetailItem>> activitytTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;
};

class ActivityDashboardTutorialManager : public BaseTutorialOverlayManager {
 public:
  static ActivityDashboardTutorialManager& shared();

  // Empties the list, reads the goal and today's reading up to now.
  void loadReadings();
  // The steps for today's reading, in the order shown last first: link the health store, edit
  // goal, goal steps, distance, calories, total steps, then the sync step where the region
  // supports the watch; with onlyUnseen only the steps not shown yet. None when empty.
  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

  std::optional<int64_t> userGoals;
  std::optional<Activity> activityReading;
  std::optional<HealthStoreActivity> appleHealthActivityReading;

 private:
  ActivityDashboardTutorialManager();
};

}  // namespace vantaline
