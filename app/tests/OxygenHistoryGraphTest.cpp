// The blood-oxygen history graph on its own: the y grid and its labels, the x range of two
// positions, dashed bridges over long gaps, taps that keep or clear the highlight, the loading
// that blocks only the graph, paging that keeps the readings in view, and the empty states.
#include <gtest/gtest.h>

#include "history/HistoryClasses.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Snapshot.h"
#include "tests/ChartLabelSupport.h"
#include "tests/OxygenScreensTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"
#include "vitals/oxygen/HistoryBloodOxygenCompressedGraphView.h"
#include "vitals/oxygen/OxygenChartHelpers.h"

namespace apptest {
namespace {

using namespace vantaline;
using RF = ReadingFetchType;

class OxygenHistoryGraphTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    registerHistoryClasses();
    model_ = HistoryBloodOxygenViewModel::create();
    graph_ = HistoryBloodOxygenCompressedGraphView::create(platform::ui::Rect(0, 0, 375, 260));
    graph_->historyBloodOxygenViewModel = model_;
  }
  void TearDown() override {
    graph_.reset();
    model_.reset();
    VitalDataTest::TearDown();
  }
  void show(RF type, std::vector<BloodOxygen> list) {
    oxygen::loadAll(*model_, type, std::move(list));
    model_->latestReading = model_->boReadingsList.empty()
                                ? std::nullopt
                                : std::optional<BloodOxygen>(model_->boReadingsList.front());
    graph_->reloadKeepingPosition(false);
  }
  std::vector<std::shared_ptr<platform::charts::ChartDataSet>> sets() const {
    return graph_->chartView->data()
               ? graph_->chartView->data()->dataSets()
               : std::vector<std::shared_ptr<platform::charts::ChartDataSet>>{};
  }

  std::shared_ptr<HistoryBloodOxygenViewModel> model_;
  std::shared_ptr<HistoryBloodOxygenCompressedGraphView> graph_;
};

TEST_F(OxygenHistoryGraphTest, TheGridLinesFollowTheValuesAndAloneCarryLabels) {
  std::vector<BloodOxygen> list;
  for (int day = 1; day <= 12; ++day)
    list.push_back(oxygen::reading(2023, 11, day, 8, 0, 87 + day, 60 + day));
  show(RF::weekly, list);
  const auto& axis = *graph_->chartView->leftAxis();
  // Readings of 88 to 99 %: round lines 5 apart, the axis ending at 100 %.
  EXPECT_EQ(axis.axisMinimum(), 80);
  EXPECT_EQ(axis.axisMaximum(), 100);
  EXPECT_EQ(graph_->limitLineValue, (std::vector<double>{80, 85, 90, 95, 100}));
  ASSERT_EQ(axis.limitLines().size(), 5u);
  EXPECT_EQ(axis.limitLines()[1]->limit, 85);
  EXPECT_TRUE(axis.limitLines()[1]->label.empty());
  auto formatter = axis.valueFormatter();
  ASSERT_TRUE(formatter);
  EXPECT_EQ(formatter->stringForValue(85, axis), "85");
  EXPECT_EQ(formatter->stringForValue(88, axis), "");
  EXPECT_FALSE(graph_->chartView->rightAxis()->enabled);

  // Pulse: its own range, black lines 3 points wide, no value texts.
  graph_->graphViewType = OxygenGraphType::pulse;
  graph_->reloadChartData();
  // Pulse 61 to 72 has no ceiling: 55 to 80 by 5.
  EXPECT_EQ(axis.axisMinimum(), 55);
  EXPECT_EQ(axis.axisMaximum(), 80);
  ASSERT_FALSE(sets().empty());
  const auto& line = dynamic_cast<platform::charts::LineDataSet&>(*sets()[0]);
  EXPECT_EQ(line.label, "DataSet Pulse");
  EXPECT_EQ(line.lineWidth, 3);
  EXPECT_FALSE(line.drawValuesEnabled);
  EXPECT_EQ(line.mode, platform::charts::LineMode::horizontalBezier);
}

TEST_F(OxygenHistoryGraphTest, TwoPositionsKeepAFreeSlotAtEitherEndAndNoValuesAtFive) {
  show(RF::weekly,
       {oxygen::reading(2023, 11, 13, 8, 0, 95), oxygen::reading(2023, 11, 14, 8, 0, 96)});
  ASSERT_EQ(model_->dataSourceArray.size(), 2u);
  EXPECT_EQ(graph_->chartView->xAxis()->axisMinimum(), -1);
  EXPECT_EQ(graph_->chartView->xAxis()->axisMaximum(), 2);
  ASSERT_TRUE(platform::ui::snapshotImage(*graph_, 1));
  apptest::expectPointsClearOfTheAxisTexts(*graph_->chartView);
  show(RF::weekly,
       {oxygen::reading(2023, 11, 12, 8, 0, 95), oxygen::reading(2023, 11, 13, 8, 0, 95),
        oxygen::reading(2023, 11, 14, 8, 0, 96)});
  EXPECT_EQ(graph_->chartView->xAxis()->axisMinimum(), -1);
}

TEST_F(OxygenHistoryGraphTest, BridgesOverLongGapsAreDashedAndThin) {
  struct Case {
    RF type;
    int gapDays;
    bool dashed;
  };
  for (const Case& c : {Case{RF::weekly, 90, false}, Case{RF::weekly, 91, true},
                        Case{RF::monthly, 366, true}, Case{RF::monthly, 300, false}}) {
    const auto first = oxygen::reading(2022, 1, 1, 8, 0, 95);
    auto second = oxygen::reading(2022, 1, 1, 8, 0, 96);
    second.setStartDate(first.startDate() + int64_t{c.gapDays} * 86'400'000);
    second.updateMeasurementLocalDate();
    show(c.type, {first, second});
    bool anyDashed = false;
    for (const auto& set : sets()) {
      const auto& line = dynamic_cast<platform::charts::LineDataSet&>(*set);
      if (!line.lineDashLengths.empty()) {
        anyDashed = true;
        EXPECT_EQ(line.lineWidth, 1);
        EXPECT_EQ(line.lineDashLengths, (std::vector<double>{3, 4}));
      }
    }
    EXPECT_EQ(anyDashed, c.dashed) << c.gapDays << " days";
  }
  EXPECT_TRUE(isLongGap(0, 37 * 31 * 86400, RF::yearly));
  EXPECT_FALSE(isLongGap(0, 35 * 31 * 86400, RF::yearly));
  EXPECT_FALSE(isLongGap(0, 10'000 * 86400, RF::daily));
}

TEST_F(OxygenHistoryGraphTest, ATapOnAPointHighlightsItAndATapBesideItClears) {
  std::vector<BloodOxygen> list;
  for (int day = 8; day <= 14; ++day)
    list.push_back(oxygen::reading(2023, 11, day, 8, 0, 90 + day % 5));
  show(RF::weekly, list);
  graph_->layoutSubviews();
  graph_->reloadKeepingPosition(false);
  const auto& entries = graph_->currentEntries();
  ASSERT_EQ(entries.size(), 7u);
  const auto target = entries[3];
  auto pixel = graph_->chartView->pixelForValues(target->x, target->y,
                                                 platform::charts::AxisDependency::left);
  graph_->handleSingleTap(pixel);
  ASSERT_EQ(graph_->highLightedChartEntry, target);
  EXPECT_EQ(graph_->highLightedChartEntryXValue, 4);
  ASSERT_EQ(graph_->chartView->highlighted().size(), 1u);

  // The highlight survives a rebuild, by its distance from the end.
  graph_->reloadChartData();
  ASSERT_EQ(graph_->chartView->highlighted().size(), 1u);
  EXPECT_EQ(graph_->chartView->highlighted()[0].x, target->x);

  // 0.3 beside it is still the point; 6 above it is not.
  graph_->handleSingleTap(graph_->chartView->pixelForValues(
      target->x + 0.3, target->y, platform::charts::AxisDependency::left));
  ASSERT_TRUE(graph_->highLightedChartEntry);
  EXPECT_EQ(graph_->highLightedChartEntry->x, target->x);
  // Beside the newest point, where no other point is nearer: 0.55 keeps it, 0.6 (a hair more, as
  // the tap comes back from a pixel) clears it.
  const auto newest = entries.back();
  auto besideNewest = [&](double dx) {
    return graph_->chartView->pixelForValues(newest->x + dx, newest->y,
                                             platform::charts::AxisDependency::left);
  };
  graph_->handleSingleTap(besideNewest(0.55));
  ASSERT_TRUE(graph_->highLightedChartEntry);
  EXPECT_EQ(graph_->highLightedChartEntry->x, newest->x);
  graph_->handleSingleTap(besideNewest(0.6001));
  EXPECT_FALSE(graph_->highLightedChartEntry);
  EXPECT_TRUE(graph_->chartView->highlighted().empty());
  graph_->handleSingleTap(pixel);
  ASSERT_TRUE(graph_->highLightedChartEntry);
  auto beside = graph_->chartView->pixelForValues(target->x, target->y + 6,
                                                  platform::charts::AxisDependency::left);
  graph_->handleSingleTap(beside);
  EXPECT_FALSE(graph_->highLightedChartEntry);
  EXPECT_TRUE(graph_->chartView->highlighted().empty());

  // The shared-x helpers.
  EXPECT_EQ(entriesSharingX(entries, target).size(), 1u);
  EXPECT_TRUE(entriesSharingX(entries, std::optional<platform::charts::EntryPtr>()).empty());
}

TEST_F(OxygenHistoryGraphTest, LoadingBlocksOnlyTheGraphUntilTheReloadEnds) {
  show(RF::weekly,
       {oxygen::reading(2023, 11, 13, 8, 0, 95), oxygen::reading(2023, 11, 14, 8, 0, 96)});
  graph_->showLoading();
  EXPECT_FALSE(graph_->isUserInteractionEnabled());
  ASSERT_TRUE(graph_->activityIndicator);
  EXPECT_TRUE(graph_->activityIndicator->superview());
  bool finished = false;
  graph_->reloadKeepingPosition([&] { finished = true; });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(graph_->isUserInteractionEnabled());
  EXPECT_FALSE(graph_->activityIndicator);
  graph_->showLoading();
  graph_->reloadAndHideLoading();
  EXPECT_TRUE(graph_->isUserInteractionEnabled());
}

TEST_F(OxygenHistoryGraphTest, DraggingToTheOldestEndAddsAPageAndKeepsTheReadingsInView) {
  // 40 days of readings: four pages of the day view, ten readings each.
  std::vector<BloodOxygen> list;
  for (int i = 0; i < 40; ++i) {
    auto r = oxygen::reading(2023, 11, 14, 8, 0, 90 + i % 8);
    r.setStartDate(r.startDate() - int64_t{i} * 3'600'000);
    r.updateMeasurementLocalDate();
    list.push_back(r);
  }
  model_->fetchType = RF::all;
  model_->readings = list;
  model_->resetPaging();
  model_->latestReading = model_->boReadingsList.front();
  graph_->layoutSubviews();
  graph_->reloadKeepingPosition(false);
  const size_t loaded = model_->readings.size();
  ASSERT_LT(loaded, list.size()) << "the window needs more than one page, but not all";
  graph_->chartView->moveViewToX(0);
  const double before = graph_->chartView->lowestVisibleX();
  const size_t positionsBefore = model_->dataSourceArray.size();
  graph_->handleChartTranslated();
  EXPECT_TRUE(graph_->graphLoading);
  EXPECT_FALSE(graph_->isUserInteractionEnabled());
  platform::RunLoop::main().runUntil([&] { return !graph_->graphLoading; },
                                     std::chrono::seconds(5));
  EXPECT_FALSE(graph_->graphLoading);
  EXPECT_TRUE(graph_->isUserInteractionEnabled());
  EXPECT_GT(model_->readings.size(), loaded);
  const double added =
      static_cast<double>(model_->dataSourceArray.size()) - static_cast<double>(positionsBefore);
  EXPECT_GT(added, 0);
  EXPECT_NEAR(graph_->chartView->lowestVisibleX(), before + added, 1e-6);
  EXPECT_EQ(model_->historyBOReadings.size(), model_->readings.size());
}

TEST_F(OxygenHistoryGraphTest, WithoutPositionsTheChartGivesWayToTheNoReadingsView) {
  show(RF::weekly, {});
  EXPECT_FALSE(graph_->noReadingsView->isHidden());
  EXPECT_TRUE(graph_->chartView->isHidden());
  EXPECT_EQ(graph_->noReadingsView->type(), NoReadingViewType::welcome);
  ASSERT_TRUE(graph_->noReadingsView->welcomeDescriptionLabel);
  EXPECT_EQ(graph_->noReadingsView->welcomeDescriptionLabel->text(),
            localized("bp_start_readings_message"));
  graph_->updateVisibleRange(true);
  EXPECT_EQ(graph_->dateLabel->text(), "");

  // Readings stored, none in the period.
  model_->latestReading = oxygen::reading(2020, 1, 1, 8, 0, 95);
  graph_->reloadKeepingPosition(false);
  EXPECT_EQ(graph_->noReadingsView->type(), NoReadingViewType::noReadings);
}

}  // namespace
}  // namespace apptest
