// The blood-pressure tile's view model in the started app, on readings stored in the app's
// database: the empty state, the day moves, the window of the long-run average, the marking of
// unusually high readings from the previous refresh, the visible entries on a wide tablet and the
// end of the tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace apptest::bpdashboardviewmodel {
namespace {

using vantaline::BloodPressure;
using vantaline::BloodPressureDashboardViewModel;
using vantaline::DataSetType;

// Readings go into the database first, then a model is built and asked. Averages and the
// end-of-tutorial notification arrive after the call that causes them, so the tests run
// app().settle() before checking those.
class BloodPressureDashboardViewModelTest : public BPDashboardAppTest {
 protected:
  void SetUp() override {
    BPDashboardAppTest::SetUp();
    launch("GB");
  }
  static std::shared_ptr<BloodPressureDashboardViewModel> makeModel() {
    return std::make_shared<BloodPressureDashboardViewModel>();
  }
  // The first switch selects the average: on, it needs a window of twenty readings; off, it takes
  // the ten latest. With the second one off no reading is marked, even when statistics are
  // present.
  static void setSwitches(bool averageLogic, bool pulsating) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(averageLogic, "averageBPLogicEnabled");
    defaults->setBool(pulsating, "pulsatingLogicEnabled");
  }
  // Twenty readings of the last days: ten at 120/80 and ten at 140/90, so the average is 130/85
  // and the spread (twice the deviation) 20 systolic and 10 diastolic.
  static void storeEvenWindow() {
    // The newest reading is one hour old and the oldest twenty. Each lies 10 systolic and 5
    // diastolic from the average, so the deviation over all twenty is exactly 10 and 5. Dividing
    // by 19 instead would give about 10.26 and break the exact comparisons. Twenty is also the
    // smallest count that fills the window.
    for (int i = 0; i < 20; ++i)
      storeReading(kNow - 3600.0 * (i + 1), i % 2 ? 140 : 120, i % 2 ? 90 : 80);
  }
  // Neither stored nor dated: it serves for questions about values and for filling model->readings
  // directly.
  static BloodPressure reading(int64_t systolic, int64_t diastolic) {
    BloodPressure made;
    made.setSystolic(systolic);
    made.setDiastolic(diastolic);
    made.setPulse(70);
    return made;
  }
  size_t countOf(const std::string& name) const {
    const auto names = eventNames();
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
  }
};

TEST_F(BloodPressureDashboardViewModelTest, WithNothingStoredEverythingIsEmpty) {
  auto model = makeModel();
  EXPECT_FALSE(model->latestReading);
  EXPECT_FALSE(model->selectedReading);
  EXPECT_TRUE(model->readings.empty());
  EXPECT_EQ(model->readingDateText(), vantaline::localized("activity_your_day_today"));
  EXPECT_EQ(model->visibleEntryCount(), 0);
  // With no readings, both ends of the range are 0 and not some extreme starting value of a
  // search.
  EXPECT_EQ(model->maximumValue(false), 0);
  EXPECT_EQ(model->minimumValue(true), 0);
  EXPECT_FALSE(model->hasRecentIrregularHeartbeat());
  bool called = false;
  model->calculateAverage(false, [&](int64_t, int64_t) { called = true; });
  EXPECT_FALSE(called) << "no average was computed yet";
}

TEST_F(BloodPressureDashboardViewModelTest, DayMovesStopAtTodayAndResetTheSelection) {
  storeReading(kNow - 600, 131, 85);
  auto model = makeModel();
  const auto today = model->readingStartDate;
  // The model already stands on today, so the action is logged but the date stays.
  model->showNextDay();
  EXPECT_EQ(countOf("DASHBOARD_NEXT_READING_ACTION"), 1u);
  EXPECT_EQ(model->readingStartDate, today);
  for (int i = 0; i < 400; ++i)
    model->showPreviousDay();
  EXPECT_EQ(countOf("DASHBOARD_PREVIOUS_READING_ACTION"), 400u);
  // The limit is one day short of the 400 moves, which leaves room for an hour gained or lost when
  // the clocks change.
  EXPECT_LT(model->readingStartDate.timeIntervalSince1970,
            today.timeIntervalSince1970 - 399 * 86400.0)
      << "no lower bound";
  EXPECT_NE(model->readingDateText(), vantaline::localized("activity_your_day_today"));
  EXPECT_EQ(
      model->readingEndDate.timeIntervalSince1970 - model->readingStartDate.timeIntervalSince1970,
      86400.0);
  // The day shown is 400 days back and has no reading of its own, so a selection that returns
  // after the next move cannot come from that day.
  model->selectedReading.reset();
  model->showNextDay();
  ASSERT_TRUE(model->selectedReading) << "back to the latest reading of all time";
  EXPECT_EQ(model->selectedReading->systolic(), 131);
}

TEST_F(BloodPressureDashboardViewModelTest, TheAverageWindowTakesTwentyReadingsOrNone) {
  struct Case {
    const char* name;
    int recent;  // within the last 30 days
    int older;   // 60 days and more ago, within the year
    size_t window;
    bool completes;
    int64_t oldestSystolic;  // of the window
  };
  // In the first case the 19 recent readings are topped up with the newest older one, whose
  // systolic value is 150. In the second, 12 + 7 = 19 is one short, so the window stays empty. In
  // the third the month alone fills it, and its oldest reading has 130 + 19 = 149.
  const Case cases[] = {
      {"19 of the month and 25 of the year", 19, 6, 20, true, 150},
      {"19 of the year", 12, 7, 0, false, 0},
      {"20 of the month, older ones left out", 20, 3, 20, true, 149},
  };
  setSwitches(true, false);
  double day = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a day of its own, a year apart, so earlier cases stay out of the window.
    day += 800;
    // The clock moves before anything is stored or any model is made, so that both use the new
    // day. The step of 800 days puts earlier readings beyond the year.
    setWallTime(kNow + day * 86400);
    const double now = kNow + day * 86400;
    // Systolic values rise with age, from 130 a minute ago by 1 a day, so the front and back of
    // the window tell which readings were taken.
    for (int i = 0; i < c.recent; ++i)
      storeReading(now - 86400.0 * i - 60, 130 + i, 80);
    for (int i = 0; i < c.older; ++i)
      storeReading(now - 86400.0 * (60 + i), 150, 95);
    auto model = makeModel();
    std::optional<std::pair<int64_t, int64_t>> completed;
    model->calculateAverage(true, [&](int64_t sys, int64_t dia) { completed.emplace(sys, dia); });
    app().settle();
    EXPECT_EQ(model->readingsForAverage.size(), c.window);
    EXPECT_EQ(completed.has_value(), c.completes);
    // Too few readings leave the callback uncalled and the averages at 120/80. The window is empty
    // then, so front() and back() below must not be reached.
    if (!c.completes) {
      EXPECT_EQ(model->averageSys, 120);
      EXPECT_EQ(model->averageDia, 80);
      continue;
    }
    // Latest first: the window holds the newest readings.
    EXPECT_EQ(model->readingsForAverage.front().systolic(), 130);
    EXPECT_EQ(model->readingsForAverage.back().systolic(), c.oldestSystolic);
  }
}

// The average lines beside the day's chart are the user's recent average, not the day's: the ten
// latest readings, whichever days they come from; older ones stay out.
TEST_F(BloodPressureDashboardViewModelTest, TheRecentAverageTakesTheTenLatestReadingsOfAnyDay) {
  setSwitches(false, false);
  storeReading(kNow - 600, 124, 79);
  for (int day = 1; day <= 9; ++day)
    storeReading(kNow - 86400.0 * day, 140, 90);
  // These two would show up at once if they were counted: over all twelve readings the systolic
  // average would be 1784 / 12, about 149, instead of 138.
  for (int day = 10; day <= 11; ++day)
    storeReading(kNow - 86400.0 * day, 200, 120);
  auto model = makeModel();
  std::optional<std::pair<int64_t, int64_t>> completed;
  model->calculateAverage(true, [&](int64_t sys, int64_t dia) { completed.emplace(sys, dia); });
  app().settle();
  // (124 + 9 x 140) / 10 = 138.4 and (79 + 9 x 90) / 10 = 88.9, to the nearest whole.
  EXPECT_EQ(completed, std::make_optional(std::pair<int64_t, int64_t>(138, 89)));
}

TEST_F(BloodPressureDashboardViewModelTest, OnlyReadingsMoreThanTheSpreadAboveTheAveragePulsate) {
  storeEvenWindow();
  setSwitches(true, true);
  auto model = makeModel();
  // The callback may be null; the statistics are still computed and are read from the model after
  // settling.
  model->calculateAverage(true, nullptr);
  app().settle();
  ASSERT_EQ(model->averageSys, 130);
  ASSERT_EQ(model->averageDia, 85);
  ASSERT_DOUBLE_EQ(model->sysStandardDeviation, 20);
  ASSERT_DOUBLE_EQ(model->diaStandardDeviation, 10);
  struct Case {
    int64_t systolic;
    int64_t diastolic;
    bool pulsates;
  };
  // The limits are 130 + 20 = 150 and 85 + 10 = 95. A value has to be strictly above its limit,
  // and one of the two is enough.
  for (const auto& c : std::vector<Case>{{150, 95, false},    // exactly two deviations
                                         {151, 85, true},     // systolic just above
                                         {130, 96, true},     // diastolic just above
                                         {60, 40, false}}) {  // far below
    SCOPED_TRACE(std::to_string(c.systolic) + "/" + std::to_string(c.diastolic));
    EXPECT_EQ(model->shouldPulsate(reading(c.systolic, c.diastolic)), c.pulsates);
  }
  // Asking shouldPulsate starts a refresh, so the pending ones finish before the readings are
  // replaced.
  app().settle();

  // The graph entries: only systolic and diastolic carry the mark.
  model->readings = {reading(160, 80), reading(120, 80)};
  auto systolic = model->chartEntries(DataSetType::systolic);
  auto pulse = model->chartEntries(DataSetType::pulse);
  ASSERT_EQ(systolic.size(), 2u);
  EXPECT_TRUE(systolic[0]->icon);
  EXPECT_FALSE(systolic[1]->icon);
  EXPECT_FALSE(pulse[0]->icon);
  app().settle();
  EXPECT_EQ(model->averageSys, 130) << "the refreshes give the same statistics";

  // The statistics are unchanged, and 200/120 is far above both limits, so the switch alone takes
  // the mark away.
  setSwitches(true, false);
  EXPECT_FALSE(model->shouldPulsate(reading(200, 120)));
  EXPECT_FALSE(model->chartEntries(DataSetType::systolic)[0]->icon);
}

// shouldPulsate answers at once from the statistics it has and starts a refresh for the next
// question. The same 120/80 is therefore marked at first and no longer marked after settling, when
// the limits are 150 and 95.
TEST_F(BloodPressureDashboardViewModelTest, PulsatingAnswersFromThePreviousRefresh) {
  storeEvenWindow();
  setSwitches(true, true);
  auto model = makeModel();
  // Before any refresh the statistics are 0: every reading lies above.
  EXPECT_TRUE(model->shouldPulsate(reading(120, 80)));
  app().settle();
  EXPECT_EQ(model->averageSys, 130) << "the first question started a refresh";
  EXPECT_FALSE(model->shouldPulsate(reading(120, 80)));

  // Below twenty readings nothing pulsates.
  setWallTime(kNow + 800 * 86400.0);
  auto later = makeModel();
  EXPECT_FALSE(later->shouldPulsate(reading(250, 150)));
}

TEST_F(BloodPressureDashboardViewModelTest, AWideTabletInLandscapeFitsTenEntries) {
  auto& screen = platform::ui::Screen::main();
  // The screen is shared by the whole process, so its profile is kept here and put back at the
  // end.
  const auto phone = screen.profile();
  platform::ui::DeviceProfile wide{
      "tablet-wide", {1024, 1366}, 2, {}, platform::ui::UserInterfaceIdiom::pad, "iPad"};
  screen.apply(wide);
  screen.setOrientation(platform::ui::InterfaceOrientation::landscapeLeft);
  auto model = makeModel();
  // Thirty readings are more than the width can hold, so the width decides. Full width gives 1366
  // / 100 = 13.66, rounded to 14; with four readings left, their number becomes the limit.
  model->readings.assign(30, reading(120, 80));
  EXPECT_EQ(model->visibleEntryCount(), 10) << "(1366 - 375) / 100 rounded";
  EXPECT_EQ(model->visibleEntryCountFullWidth(), 14);
  model->readings.resize(4);
  EXPECT_EQ(model->visibleEntryCount(), 4);
  screen.apply(phone);
}

TEST_F(BloodPressureDashboardViewModelTest, TheEmptiedTutorialPostsOverlayEndedOnceAfterTheCall) {
  auto model = makeModel();
  vantaline::TutorialOverlayDetailItem first;
  first.name = "STEP_ONE";
  vantaline::TutorialOverlayDetailItem second;
  second.name = "STEP_TWO";
  // The list is used up from its end: STEP_TWO is heard first. Two entries take three calls, and
  // the third finds the list empty and reports no item.
  model->bloodPressureTutorialOverlays = std::vector{first, second};
  std::vector<std::string> heard;
  model->tutorialOverlayObserver.listener = [&](const auto& item) {
    heard.push_back(item ? item->name : "none");
  };
  int ended = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::overlayEnded(), [&](const platform::Notification&) { ++ended; });
  auto defaults = platform::UserDefaults::standard();
  model->getNextTutorialOverlay(vantaline::TutorialFetchType::data, true);
  model->getNextTutorialOverlay(vantaline::TutorialFetchType::help, true);
  model->getNextTutorialOverlay(vantaline::TutorialFetchType::data, false);
  EXPECT_EQ(heard, (std::vector<std::string>{"STEP_TWO", "STEP_ONE", "none"}));
  EXPECT_TRUE(defaults->boolForKey("STEP_TWO")) << "dismissed in the automatic tutorial";
  EXPECT_FALSE(defaults->boolForKey("STEP_ONE")) << "a help tutorial marks nothing";
  EXPECT_FALSE(model->tutorialOverlayObserver.value);
  EXPECT_EQ(ended, 0) << "posted after the call returns";
  app().settle();
  EXPECT_EQ(ended, 1);
  // The handler refers to the local counter, so it must be removed before the test returns; a
  // later post would otherwise write to a variable that is gone.
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace apptest::bpdashboardviewmodel
