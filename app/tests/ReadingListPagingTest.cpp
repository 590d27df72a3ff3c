// The temperature and blood-oxygen histories of the launched app at every count of readings
// around their page sizes (10 in the day view, 50 a week, 100 a month, 600 a year), in every
// period their bar offers: a user who drags the compressed graph to its left end has every
// reading of the period in it with the oldest point in view, and the list scrolled to its end
// shows the same readings, newest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "history/CustomHistoryDateSelectionView.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartDragSupport.h"
#include "tests/OxygenScreensTestSupport.h"
#include "tests/TemperatureScreensTestSupport.h"
#include "vitals/oxygen/HistoryBloodOxygenViewController.h"
#include "vitals/temperature/HistoryTemperatureViewController.h"

namespace apptest::readinglistpagingtest {
namespace {

using vantaline::ReadingFetchType;

class ReadingListPagingTest : public AnalyticsAppTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    // 2023-11-14 12:00 in Tokyo.
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1'699'930'800));
  }
  void TearDown() override {
    navigation_.reset();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  // Six hours between readings, the newest at 08:00 on 2023-11-14 in Tokyo: how far (ms) the
  // reading `index` lies before that.
  static int64_t sixHoursBefore(int index) { return int64_t{index} * 6 * 3'600'000; }

  // Opens the screen from its storyboard on the started app, then walks every period.
  template <class Screen, class Traits>
  void walkEveryPeriod(const char* storyboard, const char* identifier) {
    delegate_ = vantaline::launchApplication();
    ASSERT_TRUE(delegate_);
    auto screen = platform::ui::Storyboard::named(storyboard)->instantiate<Screen>(identifier);
    ASSERT_TRUE(screen);
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({std::make_shared<platform::ui::ViewController>(), screen},
                                    false);
    delegate_->window()->setRootViewController(navigation_);
    app().settle();
    app().advance(2);
    auto& bar = *screen->customDateSelectionView;
    const struct {
      ReadingFetchType type;
      std::shared_ptr<platform::ui::Button> button;
    } periods[] = {{ReadingFetchType::all, bar.allButton},
                   {ReadingFetchType::weekly, bar.weeklyButton},
                   {ReadingFetchType::monthly, bar.monthlyButton},
                   {ReadingFetchType::yearly, bar.yearlyButton}};
    for (const auto& period : periods) {
      SCOPED_TRACE(period.button->currentTitle());
      if (screen->graphView->isHidden())
        screen->headerDidToggleChartList();
      ASSERT_TRUE(app().tap(period.button));
      settleRunLoop(app(), 1);
      auto& model = *screen->viewModel;
      ASSERT_EQ(model.fetchType, period.type);
      std::vector<int64_t> expected;
      for (const auto& r : Traits::all(model))
        expected.push_back(r.startDate());
      std::sort(expected.rbegin(), expected.rend());

      // The graph dragged towards older readings until a drag neither loads nor moves it.
      auto& graph = *screen->compressedGraphView;
      auto& chart = graph.chartView;
      if (!expected.empty()) {
        ASSERT_TRUE(dragChartToItsOldestEnd(app(), chart, 2000, 0.1,
                                            [&] { return model.readings.size(); }));
        std::vector<int64_t> graphed;
        for (const auto& r : model.readings)
          graphed.push_back(r.startDate());
        std::sort(graphed.rbegin(), graphed.rend());
        EXPECT_EQ(graphed, expected) << "the graph holds every reading of the period";
        ASSERT_TRUE(chart->data());
        double first = 1e18;
        for (const auto& set : chart->data()->dataSets())
          for (size_t k = 0; k < set->entryCount(); ++k)
            first = std::min(first, set->entryForIndex(k)->x);
        EXPECT_GE(first, chart->lowestVisibleX() - 0.5) << "the oldest point is in view";
        EXPECT_LE(first, chart->highestVisibleX() + 0.5) << "the oldest point is in view";
      }

      // The list scrolled to its end: the same readings, newest first.
      screen->headerDidToggleChartList();
      app().settle();
      ASSERT_TRUE(screen->graphView->isHidden());
      auto& table = *screen->readingsTableView;
      for (int i = 0;; ++i) {
        ASSERT_LT(i, 2000) << "the list kept growing";
        const size_t before = Traits::rows(model).size();
        table.layoutIfNeeded();
        table.setContentOffset(
            {0, std::max(table.contentSize().height - table.bounds().height(), 0.0) + 1});
        settleRunLoop(app(), 0.1);
        if (Traits::rows(model).size() == before)
          break;
      }
      std::vector<int64_t> rows;
      for (const auto& r : Traits::rows(model))
        rows.push_back(r.startDate());
      EXPECT_EQ(rows, expected);
      EXPECT_EQ(table.numberOfRowsInSection(0), std::max<int>(1, static_cast<int>(rows.size())));
    }
  }

  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
};

TEST_P(ReadingListPagingTest, TemperatureHistoryShowsEveryReadingOfEachPeriod) {
  for (int i = 0; i < GetParam(); ++i) {
    auto r = temperature::reading(2023, 11, 14, 8, 0, 36.0 + (i % 10) / 10.0);
    r.setStartDate(r.startDate() - sixHoursBefore(i));
    r.setMeasurementLocalDate(r.measurementLocalDate() - sixHoursBefore(i));
    storeRecord(r);
  }
  walkEveryPeriod<vantaline::HistoryTemperatureViewController, vantaline::TemperatureListTraits>(
      "HistoryTemperature", "HistoryTemperatureViewController");
}

TEST_P(ReadingListPagingTest, OxygenHistoryShowsEveryReadingOfEachPeriod) {
  for (int i = 0; i < GetParam(); ++i) {
    auto r = oxygen::reading(2023, 11, 14, 8, 0, 88 + i % 12, 60 + i % 20);
    r.setStartDate(r.startDate() - sixHoursBefore(i));
    r.updateMeasurementLocalDate();
    storeRecord(r);
  }
  walkEveryPeriod<vantaline::HistoryBloodOxygenViewController, vantaline::BloodOxygenListTraits>(
      "HistoryBloodOxygen", "HistoryBloodOxygenViewController");
}

// Around each period's page: none, one, 10 and 50 and 100 and 600 with one less and one more,
// twice a page and one, and a few thousand.
INSTANTIATE_TEST_SUITE_P(
    Counts,
    ReadingListPagingTest,
    ::testing::
        Values(0, 1, 9, 10, 11, 21, 49, 50, 51, 99, 100, 101, 201, 599, 600, 601, 1201, 2000));

}  // namespace
}  // namespace apptest::readinglistpagingtest
