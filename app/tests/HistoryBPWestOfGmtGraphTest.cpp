// The compressed blood-pressure history of the launched app for a user in New York, west of GMT:
// the year graph's months take every reading of their month, the last days and the last second
// included, and no reading of the next month.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <memory>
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
    auto model =
        std::dynamic_pointer_cast<vantaline::HistoryBloodPressureCompressedViewModel>(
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
  EXPECT_EQ(byMonth(model->sysChartDataEntries),
            (std::map<std::string, double>{{"2024-03", 120},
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

}  // namespace
}  // namespace apptest::historybpwestofgmtgraphtest
