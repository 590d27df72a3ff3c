// The blood-pressure history of the launched app (the shipped EXTENDED region) at every count of
// readings around its page of 50, in every period its bar offers: a user who drags the graph to
// its left end has every reading of the period in it, the oldest in view, and the list scrolled
// to its end shows the same readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "history/CustomHistoryDateSelectionView.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/Button.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"

namespace apptest::historybppagingtest {
namespace {

using vantaline::BloodPressure;

class HistoryBPPagingTest : public HistoryBPExtendedScreenAppTest,
                            public ::testing::WithParamInterface<int> {
 protected:
  // Drags the graph towards older readings until a drag neither loads nor moves anything.
  void dragGraphToItsOldestEnd(platform::charts::LineChartView& chart,
                               const std::shared_ptr<platform::charts::LineChartView>& shared) {
    auto& model = *screen_->viewModel;
    for (int i = 0; i < 1000; ++i) {
      const auto content = chart.viewPortHandler()->contentRect();
      const size_t before = model.readings.size();
      const double lowest = chart.lowestVisibleX();
      auto dragged =
          app().drag(shared, {content.minX() + 10, content.midY()}, {content.width() * 3, 0}, 3);
      ASSERT_TRUE(dragged) << dragged.error().description();
      settleRunLoop(app(), 0.1);
      if (model.readings.size() == before && chart.lowestVisibleX() >= lowest)
        return;
    }
    ADD_FAILURE() << "the graph kept loading";
  }
  // Scrolls the list to its end until that adds nothing.
  void scrollListToItsEnd() {
    auto& table = *screen_->readingsTableView;
    for (int i = 0; i < 1000; ++i) {
      const size_t before = screen_->viewModel->readings.size();
      table.layoutIfNeeded();
      const double end = table.contentSize().height - table.bounds().height();
      table.setContentOffset({0, std::max(end, 0.0) + 1});
      settleRunLoop(app(), 0.1);
      if (screen_->viewModel->readings.size() == before)
        return;
    }
    ADD_FAILURE() << "the list kept growing";
  }
  static std::set<int64_t> startsOf(const std::vector<BloodPressure>& list) {
    std::set<int64_t> starts;
    for (const auto& r : list)
      starts.insert(r.startDate());
    return starts;
  }
  std::shared_ptr<vantaline::HistoryBPExtendedViewController> screen_;
};

TEST_P(HistoryBPPagingTest, TheGraphAndTheListReachTheOldestReadingOfThePeriod) {
  using RF = vantaline::ReadingFetchType;
  const int count = GetParam();
  std::vector<Reading> list;
  for (int i = 0; i < count; ++i)
    list.push_back({kNow - kHour * (i + 1), 110 + i % 30, 70 + i % 10});
  storeReadings(list);
  screen_ = openLoaded();
  ASSERT_TRUE(screen_);
  auto& bar = *screen_->customDateSelectionView;
  const struct {
    RF type;
    std::shared_ptr<platform::ui::Button> button;
  } periods[] = {{RF::all, bar.allButton},
                 {RF::weekly, bar.weeklyButton},
                 {RF::monthly, bar.monthlyButton},
                 {RF::halfYearly, bar.halfYearlyButton},
                 {RF::yearly, bar.yearlyButton}};
  for (const auto& period : periods) {
    SCOPED_TRACE(period.button->currentTitle());
    if (screen_->isListSideShown())
      screen_->headerDidToggleChartList();
    ASSERT_TRUE(app().tap(period.button));
    settleRunLoop(app(), 1);
    auto& model = *screen_->viewModel;
    ASSERT_EQ(model.fetchType, period.type);
    // The period's readings: every stored one in its range (all of them for all).
    std::set<int64_t> expected;
    for (const auto& r : list) {
      const double at = static_cast<double>(r.seconds);
      if (period.type == RF::all || (at >= model.readingStartDate.timeIntervalSince1970 &&
                                     at <= model.readingEndDate.timeIntervalSince1970))
        expected.insert(r.seconds * 1000);
    }
    EXPECT_EQ(startsOf(model.bpReadingsList), expected);

    if (auto graph = screen_->extendedGraph(); graph && !expected.empty()) {
      dragGraphToItsOldestEnd(*graph->chartView, graph->chartView);
      EXPECT_EQ(startsOf(model.readings), expected) << "the graph holds every reading";
      auto& chart = *graph->chartView;
      ASSERT_TRUE(chart.data());
      double first = 1e18;
      for (const auto& set : chart.data()->dataSets())
        for (size_t k = 0; k < set->entryCount(); ++k)
          first = std::min(first, set->entryForIndex(k)->x);
      EXPECT_GE(first, chart.lowestVisibleX() - 0.5) << "the oldest point is in view";
      EXPECT_LE(first, chart.highestVisibleX() + 0.5) << "the oldest point is in view";
    }

    // The list, scrolled to its end, shows every reading of the period once.
    screen_->headerDidToggleChartList();
    app().settle();
    ASSERT_TRUE(screen_->isListSideShown());
    scrollListToItsEnd();
    std::set<int64_t> rows;
    size_t readingRows = 0;
    for (const auto& day : model.historyReadings)
      for (const auto& item : day)
        if (const auto* reading = std::get_if<BloodPressure>(&item)) {
          rows.insert(reading->startDate());
          ++readingRows;
        }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(readingRows, expected.size()) << "each reading once";
  }
}

// Around the page of 50: none, one, a page less one, a page, a page and one, two pages and one,
// and a few thousand; one an hour.
INSTANTIATE_TEST_SUITE_P(Counts,
                         HistoryBPPagingTest,
                         ::testing::Values(0, 1, 49, 50, 51, 101, 2000));

}  // namespace
}  // namespace apptest::historybppagingtest
