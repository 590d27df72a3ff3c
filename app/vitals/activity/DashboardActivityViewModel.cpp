/*
 * Takes the first of today's readings, from a device or from the health store, and spreads it over
 * the fields the activity tile shows. reloadData() does this on construction and again on request;
 * without a reading it clears the figures instead. The goal methods compare stepsCount with
 * userGoals, which the views fill in. The tutorial manager does not use the view model:
 * loadReadings() fetches goal and reading itself, and prepareOverlays() derives from them which
 * steps to offer. The text helpers write "--" wherever there is no usable figure.
 */
#include "vitals/activity/DashboardActivityViewModel.h"
#include "data/UserGoals.h"

#include <cmath>

#include "base/units/Util.h"
#include "data/UserWatchSettings.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "region/RegionSettingsManager.h"
#include "ui/DateHelpers.h"
#include "ui/TextValidation.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/activity/ActivityValues.h"

namespace vantaline {

namespace {

// When a reading's figures were last taken: a device day's transfer (its start is the day's
// midnight, which says nothing of when the steps were counted); the day's start when the day
// carries no transfer time, and for a day of the health store.
int64_t readingUpdateTime(const ActivityReading& reading) {
  if (const auto* device = std::get_if<Activity>(&reading); device && device->transferDate() > 0)
    return device->transferDate();
  return readingStartDate(reading);
}

template <class T>
std::optional<double> measurementOf(const std::optional<T>& measure) {
  return measure ? std::optional<double>(measure->measurement()) : std::nullopt;
}

}  // namespace

FeatureType activityDashboardFeatureType() {
  const auto display = RegionAppDisplaySettingsConfiguration::selected();
  return display->hasDashboardFeatures ? display->dashboardFeatures.activity
                                       : FeatureType::STANDARD;
}

bool hasActivityReading() {
  return ActivityDataManager::shared().latestActivity(false).has_value();
}

std::optional<int64_t> signedInStepGoal() {
  auto goals = UserGoals::current(UserProfileManager::currentUserEmail());
  if (!goals)
    return std::nullopt;
  return goals->steps();
}

// The value is cut to an integer before formatting, so 12345.9 becomes "12,345" and is never
// rounded up. An empty formatter result also ends as "--".
std::string activityWholeNumberText(const std::optional<double>& value) {
  const auto whole = value ? activityvalues::wholeNumber(*value) : std::nullopt;
  if (!whole)
    return "--";
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setLocale(platform::Locale("en-GB"));
  const std::string text = formatter.string(static_cast<double>(*whole));
  return text.empty() ? "--" : text;
}

std::string activityDecimalText(const std::optional<double>& value) {
  if (!value || !std::isfinite(*value))
    return "--";
  return decimalFormatted(activityvalues::doubleText(*value)).value_or("--");
}

DashboardActivityViewModel::DashboardActivityViewModel() {
  reloadData();
}

void DashboardActivityViewModel::resetValues() {
  stepsCount.reset();
  normalSteps.reset();
  joggingSteps.reset();
  briskSteps.reset();
  aerobicSteps.reset();
  calories.reset();
  distance.reset();
  readingAppType.reset();
}

void DashboardActivityViewModel::reloadData() {
  const platform::Date now = platform::Clock::now();
  // The window covers the whole calendar day. A missing result and an empty list are treated
  // alike: both mean there is nothing to show for today.
  auto today = ActivityDataManager::shared().activities(startOfDay(now), endOfDay(now), false);
  if (!today || today->empty()) {
    resetValues();
    if (activityDashboardFeatureType() == FeatureType::STANDARD)
      loadLastReadingDate();
    return;
  }
  const ActivityReading& reading = today->front();
  const auto* device = std::get_if<Activity>(&reading);
  const auto* health = std::get_if<HealthStoreActivity>(&reading);
  isFromAppleHealth = health != nullptr;
  isFirstTime = false;
  hasLastReadingDate = false;
  // A device day lacking one of the kinds shows 0 for it, and so does every health store day,
  // which carries no kinds at all. The four fields are therefore empty only after resetValues().
  auto kind = [&](auto measure) { return device ? measurementOf((measure)).value_or(0) : 0; };
  normalSteps = kind(device ? device->normalSteps() : std::nullopt);
  joggingSteps = kind(device ? device->joggingSteps() : std::nullopt);
  briskSteps = kind(device ? device->fastSteps() : std::nullopt);
  aerobicSteps = kind(device ? device->aerobicSteps() : std::nullopt);
  readingAppType = device ? device->app() : std::nullopt;
  updatedTime = readingUpdateTime(reading);
  // The total is taken from the reading itself, not summed from the kinds, and stays empty when
  // the reading has no steps measure.
  stepsCount = readingSteps(reading);
  // The views keep their model between reloads: a day without a distance shows none, not the one
  // an earlier reload found.
  distance.reset();
  std::optional<double> kilometres;
  if (device) {
    calories = measurementOf((device->calories()));
    kilometres = device->distanceMeasured();
  } else {
    if (health->distance)
      kilometres = std::round(health->distance->measurement() * 100) / 100;
    calories = measurementOf((health->caloriesBurned));
  }
  if (!kilometres)
    return;
  // The unit belongs to the user's watch settings. Without that record the distance stays empty,
  // because the kilometres could not be put in the right unit.
  auto settings = UserWatchSettings::find(UserProfileManager::currentUserEmail());
  if (!settings)
    return;
  distance = settings->distanceUnit() == 1
                 ? static_cast<double>(Util::conversionKmMile(Util::unitKilometre, Util::unitMile,
                                                              static_cast<float>(*kilometres)))
                 : *kilometres;
}

void DashboardActivityViewModel::loadLastReadingDate() {
  auto all = ActivityDataManager::shared().allActivities(false);
  if (!all || all->empty())
    return;
  hasLastReadingDate = false;
  updatedTime = readingUpdateTime(all->front());
}

void DashboardActivityViewModel::getNextTutorialOverlay(bool onlyUnseen, bool isDismissed) {
  popNextTutorialOverlay(activitytTutorialOverlays, tutorialOverlayObserver);
  // Runs after the pop, so the observer already holds the step just handed out. Its name serves as
  // the defaults key under which it counts as shown.
  if (tutorialOverlayObserver.value && onlyUnseen && isDismissed)
    platform::UserDefaults::standard()->setBool(true, tutorialOverlayObserver.value->name);
}

int64_t DashboardActivityViewModel::stepsAwayFromGoal() const {
  if (!userGoals)
    return 0;
  // The fraction is dropped first: with a goal of 10000 and 7250.8 steps, 7250 count and 2750
  // remain. A count without a whole form leaves the full goal to walk.
  const auto steps = stepsCount ? activityvalues::wholeNumber(*stepsCount) : std::nullopt;
  if (!steps)
    return *userGoals;
  int64_t away = 0;
  // A negative rest means the goal is passed. The overflow test covers a count so far below zero
  // that the difference leaves the 64-bit range; that also answers 0.
  if (__builtin_sub_overflow(*userGoals, *steps, &away) || away < 0)
    return 0;
  return away;
}

bool DashboardActivityViewModel::isGoalReached() const {
  if (!userGoals || !stepsCount)
    return false;
  // Cut the same way as in stepsAwayFromGoal(), so 9999.9 steps do not reach a goal of 10000 in
  // either method.
  const auto steps = activityvalues::wholeNumber(*stepsCount);
  return steps && *steps >= *userGoals;
}

ActivityDashboardTutorialManager::ActivityDashboardTutorialManager() {
  tutorialScreenName = TutorialScreenName::activityDashboard;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

ActivityDashboardTutorialManager& ActivityDashboardTutorialManager::shared() {
  // Made on first use and never deleted. The registered reset assigns a fresh manager into the
  // same object, so references handed out earlier stay valid, but it does not load readings again.
  static ActivityDashboardTutorialManager* instance = [] {
    auto* made = new ActivityDashboardTutorialManager();
    platform::testing::registerReset("vantaline.ActivityDashboardTutorialManager",
                                     [made] { *made = ActivityDashboardTutorialManager(); });
    made->loadReadings();
    return made;
  }();
  return *instance;
}

void ActivityDashboardTutorialManager::loadReadings() {
  if (tutorialOverlayDetailItems)
    tutorialOverlayDetailItems->clear();
  userGoals = signedInStepGoal();
  const platform::Date now = platform::Clock::now();
  // The window ends at the present moment, not at the end of the day as in reloadData().
  auto today = ActivityDataManager::shared().activities(startOfDay(now), now, false);
  if (!today || today->empty()) {
    activityReading.reset();
    appleHealthActivityReading.reset();
    return;
  }
  if (const auto* device = std::get_if<Activity>(&today->front()))
    activityReading = *device;
  else
    appleHealthActivityReading = std::get<HealthStoreActivity>(today->front());
}

std::optional<std::vector<TutorialOverlayDetailItem>>
ActivityDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  // Goal and reading are fetched anew on each call, which also empties the list that the calls
  // below append to.
  loadReadings();
  const auto& health = appleHealthActivityReading;
  if (HealthStoreActivities::shared()->needsLinking() &&
      !UserProfileManager::hasPairedKorvaneWatch(true))
    addOverlayItem("TUTORIAL_OVERLAY_ACTIVITY_LINK_HEALTH_APP", onlyUnseen);
  addOverlayItem("TUTORIAL_OVERLAY_ACTIVITY_EDIT_GOAL", onlyUnseen);
  std::optional<double> steps = activityReading ? activityReading->stepsCount() : std::nullopt;
  if (!steps && health)
    steps = health->stepsCount();
  if (steps && userGoals) {
    // A goal of 0 counts as fully reached, which avoids the division. Otherwise the share is
    // capped at 1: 5000 of 10000 steps give 0.5, and 12000 give 1.
    const double ratio = static_cast<double>(*userGoals) == 0
                             ? 1.0
                             : std::min(*steps / static_cast<double>(*userGoals), 1.0);
    // A step count that is not a number passes through std::min unchanged; it is taken as full
    // progress, so the step is still offered. Only a progress of exactly 0 leaves it out.
    const float progress = std::isnan(ratio) ? 1.0f : static_cast<float>(ratio);
    if (progress != 0)
      addOverlayItem("TUTORIAL_OVERLAY_ACTIVITY_GOAL_STEPS", onlyUnseen);
  }
  const bool hasDistance =
      (activityReading && activityReading->distance()) || (health && health->distance);
  if (hasDistance)
    addOverlayItem("TUTORIAL_OVERLAY_ACTIVITY_DISTANCE_WALKED", onlyUnseen);
  const bool hasCalories =
      (activityReading && activityReading->calories()) || (health && health->caloriesBurned);
  if (hasCalories)
    addOverlayItem("TUTORIAL_OVERLAY_ACTIVITY_CALORIES_BURNED", onlyUnseen);
  const bool hasSteps = (activityReading && activityReading->steps()) || (health && health->steps);
  if (hasSteps)
    addOverlayItem("TUTORIAL_OVERLAY_ACTIVITY_TOTAL_STEPS", onlyUnseen);
  if (RegionSettingsManager::shared().isKorvaneWatchSupported())
    appendSyncTutorialItem(onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
