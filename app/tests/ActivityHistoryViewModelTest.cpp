// The activity history's view model on the started app with a signed-in user in the US region
// (the compact form: a weekly first period and the goal chart).
#include <gtest/gtest.h>

#include <limits>

#include "ActivityTestSupport.h"
#include "base/Milliseconds.h"
#include "data/UserGoals.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/Clock.h"
#include "tests/VitalsTestSupport.h"
#include "ui/DateHelpers.h"
#include "vitals/activity/ActivityHistoryViewModel.h"

namespace apptest {
namespace {

using namespace vantaline;
using vantaline::testing::activityMeasure;

// A fixed 24 hours in milliseconds, the unit of the records' start dates; tests take multiples of
// it from today() to place earlier days.
constexpr int64_t kHistoryDay = 86400000;

// Readings reach the view model in two ways. Records written with device() are found by
// loadReadings() through the model's start and end dates, while the list from days() is assigned
// straight to readingsDataSource and never stored.
class ActivityHistoryViewModelTest : public VitalsAppTest {
 protected:
  static int64_t today() { return milliseconds(startOfDay(platform::Clock::now())); }
  // Without steps the measure stays unset, which is a different record from one whose measure is
  // 0; the week's test needs both.
  static void device(int64_t start, std::optional<double> steps) {
    Activity day;
    day.setStartDate(start);
    if (steps)
      day.setSteps(activityMeasure<ActivitySteps>(start, *steps));
    store(day);
  }
  // Day i starts i days after the epoch and has 100 + i steps, so no two readings are alike:
  // days(3) gives 100, 101 and 102 steps at 0, 86400000 and 172800000.
  static std::vector<std::shared_ptr<HistoryActivityData>> days(int count) {
    std::vector<std::shared_ptr<HistoryActivityData>> out;
    for (int i = 0; i < count; ++i) {
      Activity day;
      day.setStartDate(int64_t{i} * kHistoryDay);
      day.setSteps(activityMeasure<ActivitySteps>(int64_t{i} * kHistoryDay, 100 + i));
      out.push_back(std::make_shared<HistoryActivityData>(ActivityReading(day)));
    }
    return out;
  }
};

TEST_F(ActivityHistoryViewModelTest, TheWeekListsDaysWithStepsMostRecentFirst) {
  device(today(), 4000);
  device(today() - kHistoryDay, 0);                 // no steps: not listed
  device(today() - 2 * kHistoryDay, std::nullopt);  // no steps measure
  device(today() - 3 * kHistoryDay, 5000);
  ActivityHistoryViewModel model;
  EXPECT_EQ(model.readingType, ReadingFetchType::weekly);
  // Date counts in seconds, hence the division by 1000. Six days back plus today makes seven days,
  // so all four stored days lie in the period and the missing two are dropped for their steps, not
  // their dates.
  model.readingStartDate = platform::Date(static_cast<double>(today() - 6 * kHistoryDay) / 1000);
  model.readingEndDate = endOfDay(platform::Clock::now());
  model.loadReadings();
  ASSERT_EQ(model.readingsDataSource.size(), 2u);
  // The two lists run in opposite directions: the list's first reading is today's 4000, the
  // chart's first activity is the 5000 of three days ago.
  EXPECT_EQ(model.readingsDataSource[0]->steps(), 4000.0);
  EXPECT_EQ(model.activities[0]->steps(), 5000.0) << "oldest first";
  EXPECT_EQ(model.barChartDataEntries->dataSetCount(), 2u);
}

// Goal chart highlights: capped set first (only bars at or under the goal), then every full bar.
TEST_F(ActivityHistoryViewModelTest, GoalChartHighlightsByGoal) {
  device(today(), 4000);
  struct Case {
    std::optional<int64_t> goal;
    size_t highlights;
    double cappedY;
  };
  // The one bar is 4000 high. A goal of 4000 is met exactly, so the capped bar is highlighted as
  // well as the full one, which makes two. With 3000 the bar is over the goal: the capped bar
  // stops at 3000 and loses its highlight. No goal and a goal of 0 both leave the capped bar at 0.
  const Case cases[] = {{std::nullopt, 1, 0}, {0, 1, 0}, {4000, 2, 4000}, {3000, 1, 3000}};
  ActivityHistoryViewModel model;
  model.readingStartDate = startOfDay(platform::Clock::now());
  model.readingEndDate = endOfDay(platform::Clock::now());
  model.loadReadings();
  ASSERT_EQ(model.activities.size(), 1u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal.value_or(-1));
    model.userGoals = c.goal;
    // The readings are loaded once; a changed goal takes effect when the chart is rebuilt from the
    // same activities.
    model.buildGoalChart();
    ASSERT_EQ(model.graphHighLights.size(), c.highlights);
    // Capped highlights come first, so the last one belongs to the full bar whether there are one
    // or two.
    EXPECT_EQ(model.graphHighLights.back().dataSetIndex, 0);
    EXPECT_EQ(model.graphHighLights.back().y, 4000);
    const auto& capped = model.barChartDataEntries->dataSet(1);
    EXPECT_EQ(capped->entryForIndex(0)->y, c.cappedY);
    const auto& full = model.barChartDataEntries->dataSet(0);
    // From a goal of 1 upwards the full bars fade to half opacity behind the capped ones; 0 counts
    // as no goal.
    EXPECT_DOUBLE_EQ(full->colors.front().alpha, c.goal.value_or(0) >= 1 ? 0.5 : 1.0);
  }
}

TEST_F(ActivityHistoryViewModelTest, PagesOfFiftyAndPeriodLabels) {
  ActivityHistoryViewModel model;
  model.readingsDataSource = days(120);
  model.startPaging();
  std::vector<size_t> sizes{model.readingsDataSource.size()};
  for (int i = 0; i < 3; ++i) {
    // The list grows with each page, so the page's own size is the difference: 120 readings come
    // as 50, 50, 20 and then nothing.
    const size_t before = model.readingsDataSource.size();
    model.loadNextPage();
    sizes.push_back(model.readingsDataSource.size() - before);
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{50, 50, 20, 0}));
  EXPECT_EQ(model.pageIndex, 4) << "a fourth request still advances";

  device(today(), 12345.7);
  model.readingsDataSource.clear();
  Activity day;
  day.setStartDate(today());
  day.setSteps(activityMeasure<ActivitySteps>(today(), 12345.7));
  model.readingsDataSource.push_back(std::make_shared<HistoryActivityData>(ActivityReading(day)));
  model.buildPeriodChart();
  const auto* label = model.barChartDataEntries->dataSet(0)->entryForIndex(0)->dataAttributedText();
  ASSERT_TRUE(label);
  // Searching for a part leaves room for other text in the label, but a value rounded up to 12,346
  // would fail.
  EXPECT_NE(label->string().find("12,345"), std::string::npos) << label->string();
}

TEST_F(ActivityHistoryViewModelTest, PeriodsStayBeforeNowAndEndWhereTheyMust) {
  ActivityHistoryViewModel model;
  const auto start = model.readingStartDate;
  ASSERT_TRUE(start);
  model.moveToNextPeriod();
  EXPECT_EQ(model.readingStartDate, start) << "next from this week stays";
  model.moveToPreviousPeriod();
  // The check is on direction alone, not on how far a period reaches back.
  EXPECT_LT(model.readingStartDate->timeIntervalSince1970, start->timeIntervalSince1970);
  model.readingType = ReadingFetchType::all;
  EXPECT_EQ(model.dateRangeText(), "");
  // A daily period without an end stops at the end of its day, never past now.
  model.readingType = ReadingFetchType::daily;
  model.readingStartDate = startOfDay(platform::Clock::now());
  model.readingEndDate.reset();
  // One second after midnight lies inside the day, so the record is found although no end date is
  // set.
  device(today() + 1000, 300);
  model.loadReadings();
  EXPECT_EQ(model.activities.size(), 1u);
  EXPECT_FALSE(model.dateRangeText().empty());
}

// A day's text: the numeric date (month first in the US region), and with the time its steps'
// start at the record's own offset from GMT (none, or one that is not a number, is GMT).
TEST_F(ActivityHistoryViewModelTest, TheDayTextCarriesTheTimeAtTheRecordsOffset) {
  const int64_t start = 1'700'000'000'000;  // 14 Nov 2023, 22:13:20 GMT
  // The offset is text in seconds and moves the time line: 22:13 GMT plus 32400 (9 hours) is 7:13
  // AM, and minus 18000 (5 hours) is 5:13 PM. The date line is the same in all rows.
  struct Case {
    const char* timeZone;
    bool withTime;
    const char* text;
  };
  for (const Case& c :
       {Case{"32400", false, "11/14/2023"}, Case{"32400", true, "11/14/2023\n7:13 AM"},
        Case{"", true, "11/14/2023\n10:13 PM"}, Case{"-18000", true, "11/14/2023\n5:13 PM"},
        Case{"abc", true, "11/14/2023\n10:13 PM"}}) {
    SCOPED_TRACE(c.timeZone);
    Activity day;
    day.setStartDate(start);
    day.setTimeZone(std::string(c.timeZone));
    day.setSteps(activityMeasure<ActivitySteps>(start, 4000));
    const HistoryActivityData data{ActivityReading(day)};
    EXPECT_EQ(data.dateText(c.withTime), c.text);
  }
  EXPECT_EQ(HistoryActivityData().dateText(true), "") << "no day";
  Activity stepless;
  stepless.setStartDate(start);
  // The time is taken from the steps, so when it is asked for and there are none, the date is left
  // out too.
  EXPECT_EQ(HistoryActivityData(ActivityReading(stepless)).dateText(true), "") << "no steps";
}

}  // namespace
}  // namespace apptest
