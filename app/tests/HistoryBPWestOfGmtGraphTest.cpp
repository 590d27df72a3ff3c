// The compressed blood-pressure history of the launched app for a user in New York, west of GMT:
// the year graph's months take every reading of their month, the last days and the last second
// included, and no reading of the next month; the week, month and year graphs leave out long
// empty stretches and draw the line over them as a gap, counted on the wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "history/CustomHistoryDateSelectionView.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/Button.h"
#include "tests/AppTestSupport.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "ui/HistoryDates.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest::historybpwestofgmtgraphtest {
namespace {

using RF = vantaline::ReadingFetchType;
using vantaline::DataSetType;

struct NewYorkReading {
  int64_t seconds;
  const char* offset;  // seconds from GMT at the time of the reading
  int64_t systolic;
  int64_t pulse;
};

class HistoryBPWestOfGmtGraphTest : public HistoryBPExtendedScreenAppTest {
 protected:
  void SetUp() override {
    HistoryBPExtendedScreenAppTest::SetUp();
    useHistoryType("COMPRESSED");
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  }

  static void storeNewYorkReadings(const std::vector<NewYorkReading>& list) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& r : list) {
        vantaline::BloodPressure reading;
        reading.setStartDate(r.seconds * 1000);
        reading.setTimeZone(r.offset);
        reading.updateMeasurementLocalDate();
        reading.setSystolic(r.systolic);
        reading.setDiastolic(80);
        reading.setPulse(r.pulse);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }

  // The screen opened from the history tab and the period's button tapped: its compressed model.
  std::shared_ptr<vantaline::HistoryBloodPressureCompressedViewModel> showPeriod(RF type) {
    screen_ = openLoaded();
    EXPECT_TRUE(screen_);
    if (!screen_)
      return nullptr;
    auto& bar = *screen_->customDateSelectionView;
    const auto button = type == RF::weekly    ? bar.weeklyButton
                        : type == RF::monthly ? bar.monthlyButton
                                              : bar.yearlyButton;
    auto tapped = app().tap(button);
    EXPECT_TRUE(tapped);
    settleRunLoop(app(), 1);
    auto model = std::dynamic_pointer_cast<vantaline::HistoryBloodPressureCompressedViewModel>(
        screen_->viewModel);
    EXPECT_TRUE(model);
    if (model) {
      EXPECT_EQ(model->fetchType, type);
    }
    return model;
  }

  // The value of each entry by the month ("yyyy-MM", on the reading's wall clock) of the newest
  // reading of its period.
  static std::map<std::string, double> byMonth(
      const std::vector<platform::charts::EntryPtr>& entries) {
    std::map<std::string, double> values;
    for (const auto& entry : entries) {
      const auto* data = entry->dataList();
      EXPECT_TRUE(data);
      if (!data)
        continue;
      const auto newest = std::any_cast<vantaline::BloodPressure>(data->at(2));
      const auto month = vantaline::dateString(
          platform::Date(static_cast<double>(newest.measurementLocalDate() / 1000)), 0, "en-US",
          "yyyy-MM");
      EXPECT_FALSE(values.count(month)) << "two points for " << month;
      values[month] = entry->y;
    }
    return values;
  }

  // The drawn line data sets of the compressed graph, each as its point count and whether it
  // is dashed.
  std::vector<std::pair<size_t, bool>> drawnSets() const {
    std::vector<std::pair<size_t, bool>> sets;
    auto graph = screen_ ? screen_->compressedGraph() : nullptr;
    EXPECT_TRUE(graph);
    if (!graph)
      return sets;
    auto data = graph->chartView->data();
    EXPECT_TRUE(data);
    if (!data)
      return sets;
    for (size_t i = 0; i < data->dataSetCount(); ++i) {
      auto set = std::dynamic_pointer_cast<platform::charts::LineDataSet>(data->dataSet(i));
      EXPECT_TRUE(set);
      if (set)
        sets.emplace_back(set->entryCount(), !set->lineDashLengths.empty());
    }
    return sets;
  }

  std::shared_ptr<vantaline::HistoryBPExtendedViewController> screen_;
};

// March averages the 5th (110), the 29th at 23:30 (120) and the 31st (130); May, July and
// October are read only on their last day, July in its last second; December's reading at 00:30
// on the 1st belongs to December alone.
TEST_F(HistoryBPWestOfGmtGraphTest, TheYearGraphTakesEveryReadingOfTheMonth) {
  storeNewYorkReadings({{1709647200, "-18000", 110, 55},    // Mar 5 09:00 EST
                        {1711769400, "-14400", 120, 60},    // Mar 29 23:30 EDT
                        {1711890000, "-14400", 130, 65},    // Mar 31 09:00 EDT
                        {1717200000, "-14400", 125, 62},    // May 31 20:00 EDT
                        {1722484799, "-14400", 135, 67},    // Jul 31 23:59:59 EDT
                        {1730379600, "-14400", 140, 70},    // Oct 31 09:00 EDT
                        {1731679200, "-18000", 150, 75},    // Nov 15 09:00 EST
                        {1733031000, "-18000", 160, 80}});  // Dec 1 00:30 EST
  auto model = showPeriod(RF::yearly);
  ASSERT_TRUE(model);
  EXPECT_EQ(byMonth(model->sysChartDataEntries), (std::map<std::string, double>{{"2024-03", 120},
                                                                                {"2024-05", 125},
                                                                                {"2024-07", 135},
                                                                                {"2024-10", 140},
                                                                                {"2024-11", 150},
                                                                                {"2024-12", 160}}));
  // The pulse graph's keys are the same months: its entries, as the pulse graph builds them.
  model->buildChartEntries(DataSetType::pulse);
  EXPECT_EQ(byMonth(model->pulseChartDataEntries),
            (std::map<std::string, double>{{"2024-03", 60},
                                           {"2024-05", 62},
                                           {"2024-07", 67},
                                           {"2024-10", 70},
                                           {"2024-11", 75},
                                           {"2024-12", 80}}));
  for (const auto& [points, dashed] : drawnSets())
    EXPECT_FALSE(dashed) << "a line of " << points << " points";
  picture(*navigation_->view(), "CompressedYearWestOfGmt");
}

// Two readings just past each graph's longest stretch, by the wall clock, with the clocks changed
// in between: the axis leaves the stretch out (the graph's gap positions between the two
// points), and the line between the two points is a gap run of its own, drawn dashed on the
// week and month graphs (the year graph draws its gap runs solid).
struct LongStretch {
  RF type;
  const char* what;
  NewYorkReading older, newer;
  size_t gapPositions;
  bool dashed;
};

void PrintTo(const LongStretch& c, std::ostream* os) {
  *os << c.what;
}

class HistoryBPWestOfGmtStretchTest : public HistoryBPWestOfGmtGraphTest,
                                      public ::testing::WithParamInterface<LongStretch> {};

TEST_P(HistoryBPWestOfGmtStretchTest, ALongStretchIsLeftOutAndDrawnAsAGap) {
  const auto& c = GetParam();
  SCOPED_TRACE(c.what);
  storeNewYorkReadings({c.older, c.newer});
  auto model = showPeriod(c.type);
  ASSERT_TRUE(model);
  const auto& positions = model->dataSourceArray;
  ASSERT_EQ(positions.size(), c.gapPositions + 2) << "the stretch is left out";
  for (size_t i = 1; i <= c.gapPositions; ++i)
    EXPECT_FALSE(std::get_if<vantaline::ReadingDate>(&positions[i])) << "position " << i;
  const auto runs = model->buildChartEntries(DataSetType::systolic);
  ASSERT_EQ(runs.size(), 2u) << "a run before the gap and the gap run";
  ASSERT_EQ(runs[1].size(), 2u);
  EXPECT_EQ(runs[1][0]->y, 120);
  EXPECT_EQ(runs[1][1]->y, 130);
  // Systolic and diastolic, each a run before the gap and the gap run.
  const std::vector<std::pair<size_t, bool>> drawn = {
      {1, false}, {2, c.dashed}, {1, false}, {2, c.dashed}};
  EXPECT_EQ(drawnSets(), drawn);
  picture(*navigation_->view(),
          std::string("CompressedStretchWestOfGmt-") + (c.type == RF::weekly    ? "week"
                                                        : c.type == RF::monthly ? "month"
                                                                                : "year"));
}

INSTANTIATE_TEST_SUITE_P(WeekMonthYear,
                         HistoryBPWestOfGmtStretchTest,
                         ::testing::Values(LongStretch{RF::weekly,
                                                       "week: Aug 20 to Nov 19, 2024, 91 days",
                                                       {1724158800, "-14400", 120, 60},
                                                       {1732024800, "-18000", 130, 65},
                                                       3,
                                                       true},
                                           LongStretch{
                                               RF::monthly,
                                               "month: Nov 4, 2023 to Nov 4, 2024, 366 days",
                                               {1699102800, "-14400", 120, 60},
                                               {1730728800, "-18000", 130, 65},
                                               6,
                                               true},
                                           LongStretch{RF::yearly,
                                                       "year: Nov 2021 to Dec 2024, 37 months",
                                                       {1636117200, "-14400", 120, 60},
                                                       {1733407200, "-18000", 130, 65},
                                                       6,
                                                       false}));

}  // namespace
}  // namespace apptest::historybpwestofgmtgraphtest
