/*
 * Turns yesterday's stored readings into one dictionary of figures and uses it twice: to decide
 * whether the report is due, and to fill the report screen, which asks for it again when it loads.
 * The due check compares a remembered day start with today's, then looks for a figure above 0,
 * then reads the user's setting. The dashboard's pop-up list goes through that check, while
 * showDailyReport presents without it. The remembered day is written only by saveDailyReportDate,
 * which the report screen calls when the user closes it.
 */
#include "reports/DailyReportManager.h"

#include <cmath>
#include <functional>
#include <variant>

#include "base/Milliseconds.h"
#include "data/UserAppSettings.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "reports/DailyReportPopup.h"
#include "reports/DailyReportViewController.h"
#include "screen/BaseNavigationController.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDataManager.h"

namespace vantaline {

namespace dailyreport {

constexpr const char* kDateKey = "dailyReportsDate";

// Rounded rather than cut, so a product such as 1234.9999 from the floating-point seconds becomes
// 1235. Saving and comparing both use this function, which lets isStartOfToday test for exact
// equality.
int64_t startOfTodayMilliseconds() {
  const platform::Date start = platform::Calendar::current().startOfDay(platform::Date::now());
  return static_cast<int64_t>(std::llround(start.timeIntervalSince1970 * 1000.0));
}

// Takes the tutorial overlay of the dashboard's blood-pressure tile away, where the tile is in
// the view tree and not hidden: the tile with its symptoms page, or its latest-reading page alone.
bool removeBloodPressureTutorialOverlay(platform::ui::View& view) {
  // A hidden view ends the search of its whole subtree. Otherwise the walk goes depth first and
  // stops at the first tile or page found, whether or not an overlay was showing on it.
  if (view.isHidden())
    return false;
  if (auto* tile = dynamic_cast<VitalBPDashboardView*>(&view)) {
    tile->removeTutorialOverlay();
    return true;
  }
  if (auto* page = dynamic_cast<BPDashboardLatestReadingView*>(&view)) {
    page->removeTutorialOverlay();
    return true;
  }
  for (const auto& subview : view.subviews())
    if (subview && removeBloodPressureTutorialOverlay(*subview))
      return true;
  return false;
}

std::shared_ptr<DailyReportViewController> instantiateReportScreen() {
  return DailyReportViewController::instantiate();
}

}  // namespace dailyreport

DailyReportManager& DailyReportManager::shared() {
  static DailyReportManager* instance = new DailyReportManager();
  return *instance;
}

void DailyReportManager::saveDailyReportDate() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setInteger(dailyreport::startOfTodayMilliseconds(), dailyreport::kDateKey);
  defaults->synchronize();
}

std::optional<int64_t> DailyReportManager::lastDailyReportDate() const {
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey(dailyreport::kDateKey);
  if (!stored.isInteger())
    return std::nullopt;
  return stored.longLongValue();
}

bool DailyReportManager::isStartOfToday(std::optional<int64_t> milliseconds) const {
  // Any other stored day start, earlier or later, counts as not today, and so does a missing one.
  return milliseconds && *milliseconds == dailyreport::startOfTodayMilliseconds();
}

platform::Dictionary DailyReportManager::yesterdaySummary() const {
  const auto calendar = platform::Calendar::current();
  const platform::Date today = calendar.startOfDay(platform::Date::now());
  // Calendar arithmetic instead of subtracting 86400 seconds, because a day on which the clocks
  // change lasts 23 or 25 hours.
  const auto yesterday =
      calendar.dateByAdding(platform::Calendar::Component::day, -1, platform::Date::now());
  if (!yesterday)
    return {};
  const platform::Date from = calendar.startOfDay(*yesterday);
  // The queries include both bounds: the day ends a millisecond before today starts, so each
  // reading belongs to exactly one day.
  const platform::Date to(today.timeIntervalSince1970 - 0.001);
  if (!(from.timeIntervalSince1970 < to.timeIntervalSince1970))
    return {};

  platform::Dictionary summary;
  int64_t systolic = 0, diastolic = 0, systolicCount = 0, diastolicCount = 0;
  for (const BloodPressure& reading :
       BloodPressureDataManager::shared().fetchReadings(from, to, true, false, false)) {
    // The two pressures are summed and counted apart, so a reading that lacks one still counts for
    // the other: systolic 120, 0 and 131 average 251 over 2, not over 3.
    if (reading.systolic() > 0) {
      systolic += reading.systolic();
      ++systolicCount;
    }
    if (reading.diastolic() > 0) {
      diastolic += reading.diastolic();
      ++diastolicCount;
    }
  }
  summary.set("systolic", platform::Value(Utilities::roundedQuotient(systolic, systolicCount)));
  summary.set("diastolic", platform::Value(Utilities::roundedQuotient(diastolic, diastolicCount)));

  double steps = 0;
  bool fromAppleHealth = false;
  for (const ActivityReading& day : ActivityDataManager::shared()
                                        .activities(from, to, true)
                                        .value_or(std::vector<ActivityReading>())) {
    if (const auto counted = readingSteps(day); counted && std::isfinite(*counted))
      steps += *counted;
    // Overwritten on each pass, so the last day decides.
    fromAppleHealth = std::holds_alternative<HealthStoreActivity>(day);
  }
  // The cap of 9.0e15 keeps the conversion defined, as casting a double beyond the int64_t range
  // is undefined behaviour.
  summary.set("numberOfSteps",
              platform::Value(static_cast<int64_t>(std::trunc(std::fmin(steps, 9.0e15)))));
  summary.set("fromAppleHealth", platform::Value(fromAppleHealth));

  int64_t minutes = 0;
  for (const Sleep& night : SleepDataManager::shared().fetchSleepRecords(from, to, true))
    minutes += std::max<int64_t>(night.totalSleepTime(), 0);
  // 443 minutes in all become 7 hours and 23 minutes.
  summary.set("hourOfSleep", platform::Value(minutes / 60));
  summary.set("minutesOfSleep", platform::Value(minutes % 60));
  return summary;
}

bool DailyReportManager::shouldShowDailyReport() const {
  // The cheap date check comes first and spares the reading queries for the rest of the day once
  // the report was closed.
  if (isStartOfToday(lastDailyReportDate()))
    return false;
  const platform::Dictionary summary = yesterdaySummary();
  bool hasFigure = false;
  for (const auto& [key, value] : summary)
    if (value.isInteger() && value.longLongValue() > 0)
      hasFigure = true;
  if (!hasFigure)
    return false;
  const auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  return !settings || settings->dailyReport();
}

void DailyReportManager::showDailyReport() {
  auto root = keyWindowRootViewController();
  // The loaded check comes before view() is used, so that looking for an overlay touches only a
  // dashboard that already has its view.
  if (auto top = topViewController(root);
      top && top->className() == "DashboardViewController" && top->isViewLoaded())
    dailyreport::removeBloodPressureTutorialOverlay(*top->view());
  auto screen = dailyreport::instantiateReportScreen();
  if (!root || !screen)
    return;
  auto navigation = BaseNavigationController::make(screen);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  root->present(navigation, true);
}

std::shared_ptr<platform::ui::ViewController> DailyReportPopup::makeViewController() {
  if (!DailyReportManager::shared().shouldShowDailyReport())
    return nullptr;
  auto screen = dailyreport::instantiateReportScreen();
  // The screen gets a weak reference, which is empty unless a shared_ptr owns this pop-up.
  if (screen)
    screen->dailyReportpopUp = weak_from_this();
  return screen;
}

}  // namespace vantaline
