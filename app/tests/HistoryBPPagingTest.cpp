// The extended blood-pressure history of the launched app in every look at every count of
// readings around their pages (50 in EXTENDED; in COMPRESSED 10 a day, 50 a week or a custom
// range, 100 a month, 300 in six months and 600 a year, growing past 40, 200, 400, 1200 and 1800
// readings; none in STANDARD, whose chart side stays empty), in every period its bar offers and a
// custom range typed by the user: a user who drags the graph to its left end has every reading of
// the period in it, the oldest in view, and the list scrolled to its end shows the same readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartDragSupport.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "ui/CustomDropDownPickerView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"

namespace apptest::historybppagingtest {
namespace {

using vantaline::BloodPressure;

class HistoryBPPagingTest : public HistoryBPExtendedScreenAppTest,
                            public ::testing::WithParamInterface<std::tuple<const char*, int>> {
 protected:
  // Drags the graph towards older readings until a drag neither loads nor moves anything.
  void dragGraphToItsOldestEnd(const std::shared_ptr<platform::charts::LineChartView>& chart) {
    auto& model = *screen_->viewModel;
    EXPECT_TRUE(
        dragChartToItsOldestEnd(app(), chart, 1000, 0.1, [&] { return model.readings.size(); }));
  }
  // Scrolls the list to its end until that adds nothing.
  void scrollListToItsEnd(const std::function<size_t()>& rows) {
    auto& table = *screen_->readingsTableView;
    for (int i = 0; i < 1000; ++i) {
      const size_t before = rows();
      table.layoutIfNeeded();
      const double end = table.contentSize().height - table.bounds().height();
      table.setContentOffset({0, std::max(end, 0.0) + 1});
      settleRunLoop(app(), 0.1);
      if (rows() == before)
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
  // In a STANDARD region the history tab opens the compact screen; the dashboard's latest
  // reading opens this one, pushed from its storyboard.
  std::shared_ptr<vantaline::HistoryBPExtendedViewController> openAsTheDashboardDoes() {
    auto screen = platform::ui::Storyboard::named("HistoryBPExtended")
                      ->instantiate<vantaline::HistoryBPExtendedViewController>(
                          vantaline::HistoryBPExtendedViewController::identifier);
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
    app().show(navigation_);
    app().settle();
    const int before = posts_;
    navigation_->pushViewController(screen, true);
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    app().advance(0.5);
    return screen;
  }
  std::shared_ptr<vantaline::HistoryBPExtendedViewController> screen_;
};

TEST_P(HistoryBPPagingTest, TheGraphAndTheListReachTheOldestReadingOfThePeriod) {
  using RF = vantaline::ReadingFetchType;
  const std::string look = std::get<0>(GetParam());
  const bool compressed = look == "COMPRESSED";
  const int count = std::get<1>(GetParam());
  useHistoryType(look);
  std::vector<Reading> list;
  for (int i = 0; i < count; ++i)
    list.push_back({kNow - kHour * (i + 1), 110 + i % 30, 70 + i % 10});
  storeReadings(list);
  const bool standard = look == "STANDARD";
  // Once with the graph dragged first, once with the list scrolled first: each pages on its own.
  for (const bool listFirst : {false, true}) {
    SCOPED_TRACE(listFirst ? "the list first" : "the graph first");
    screen_ = standard ? openAsTheDashboardDoes() : openLoaded();
    ASSERT_TRUE(screen_);
    ASSERT_EQ(static_cast<bool>(screen_->compressedGraph()), compressed);
    ASSERT_EQ(static_cast<bool>(screen_->extendedGraph()), look == "EXTENDED");
    auto& bar = *screen_->customDateSelectionView;
    // The custom range: the days from a month ago to the day before yesterday, midnight to
    // 23:59:59 (the clock's zone is GMT).
    const int64_t customFirst = kNow - kNow % kDay - 30 * kDay;
    const int64_t customLast = kNow - kNow % kDay - 2 * kDay;
    const struct {
      RF type;
      std::shared_ptr<platform::ui::Button> button;
    } periods[] = {{RF::all, bar.allButton},         {RF::weekly, bar.weeklyButton},
                   {RF::monthly, bar.monthlyButton}, {RF::halfYearly, bar.halfYearlyButton},
                   {RF::yearly, bar.yearlyButton},   {RF::custom, bar.customButton}};
    for (const auto& period : periods) {
      SCOPED_TRACE(period.button->currentTitle());
      if (screen_->isListSideShown())
        screen_->headerDidToggleChartList();
      if (listFirst && period.type == RF::all && count == 51)
        // The chart side of a screen opened on the list side, its date bar back in reach, as
        // build/app/gallery/BPGraph-ExtendedChartAfterTheSavedList-<look>.png shows it.
        picture(*navigation_->view(), "ExtendedChartAfterTheSavedList-" + look);
      auto tapped = app().tap(period.button);
      ASSERT_TRUE(tapped) << tapped.error().description();
      settleRunLoop(app(), 1);
      if (period.type == RF::custom) {
        ASSERT_FALSE(screen_->customReadingsDateSelectionView->isHidden());
        ASSERT_TRUE(enterCustomRange(app(), *screen_->customReadingsDateSelectionView,
                                     platform::Date(customFirst), platform::Date(customLast)));
        settleRunLoop(app(), 1);
      }
      auto& model = *screen_->viewModel;
      ASSERT_EQ(model.fetchType, period.type);
      // The period's readings: every stored one in its range; all of them for all, and in the
      // COMPRESSED look for every period but the custom range.
      std::set<int64_t> expected;
      for (const auto& r : list) {
        const double at = static_cast<double>(r.seconds);
        bool in = period.type == RF::all || (compressed && period.type != RF::custom);
        if (period.type == RF::custom)
          in = r.seconds >= customFirst && r.seconds < customLast + kDay;
        else if (!in)
          in = at >= model.readingStartDate.timeIntervalSince1970 &&
               at <= model.readingEndDate.timeIntervalSince1970;
        if (in)
          expected.insert(r.seconds * 1000);
      }
      if (standard) {
        // No pages: the period's readings at once, and no graph on the chart side.
        EXPECT_EQ(startsOf(model.readings), expected);
        EXPECT_TRUE(model.bpReadingsList.empty());
      } else {
        EXPECT_EQ(startsOf(model.bpReadingsList), expected);
      }

      const auto checkGraph = [&] {
        std::shared_ptr<platform::charts::LineChartView> chart;
        if (auto graph = screen_->extendedGraph())
          chart = graph->chartView;
        else if (auto graph = screen_->compressedGraph())
          chart = graph->chartView;
        ASSERT_EQ(static_cast<bool>(chart), !standard);
        if (chart && !expected.empty()) {
          dragGraphToItsOldestEnd(chart);
          EXPECT_EQ(startsOf(model.readings), expected) << "the graph holds every reading";
          ASSERT_TRUE(chart->data());
          double first = 1e18;
          for (const auto& set : chart->data()->dataSets())
            for (size_t k = 0; k < set->entryCount(); ++k)
              first = std::min(first, set->entryForIndex(k)->x);
          EXPECT_GE(first, chart->lowestVisibleX() - 0.5) << "the oldest point is in view";
          EXPECT_LE(first, chart->highestVisibleX() + 0.5) << "the oldest point is in view";
        }
      };

      // The list, scrolled to its end, shows every reading of the period once.
      const auto checkList = [&] {
        screen_->headerDidToggleChartList();
        app().settle();
        ASSERT_TRUE(screen_->isListSideShown());
        auto shownRows = [&] {
          std::vector<int64_t> rows;
          if (auto model =
                  std::dynamic_pointer_cast<vantaline::HistoryBloodPressureCompressedViewModel>(
                      screen_->viewModel);
              model && compressed) {
            for (const auto& reading : model->historyBPReadings)
              rows.push_back(reading.startDate());
            return rows;
          }
          for (const auto& day : screen_->viewModel->historyReadings)
            for (const auto& item : day)
              if (const auto* reading = std::get_if<BloodPressure>(&item))
                rows.push_back(reading->startDate());
          return rows;
        };
        scrollListToItsEnd([&] { return shownRows().size(); });
        const auto rows = shownRows();
        EXPECT_EQ(std::set<int64_t>(rows.begin(), rows.end()), expected);
        EXPECT_EQ(rows.size(), expected.size()) << "each reading once";
        EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend())) << "newest first";
      };
      if (listFirst) {
        checkList();
        // Back on the chart side, where the graph holds what the list loaded.
        screen_->headerDidToggleChartList();
        settleRunLoop(app(), 1);  // the graph redrawn for what the list loaded
        ASSERT_FALSE(screen_->isListSideShown());
        checkGraph();
      } else {
        checkGraph();
        checkList();
      }
    }
    navigation_->popViewController(false);
    app().settle();
  }
}

// The COMPRESSED list with its morning or evening filter chosen in the list's header: scrolled to
// its end in every period and a typed custom range, it shows every reading of the period from
// that half of the day (no time windows set: the morning until noon, the evening after) once,
// newest first.
class HistoryBPFilterPagingTest : public HistoryBPPagingTest {};

TEST_P(HistoryBPFilterPagingTest, TheFilteredListReachesEveryReadingOfItsHalfOfTheDay) {
  using RF = vantaline::ReadingFetchType;
  const int count = std::get<1>(GetParam());
  useHistoryType(std::get<0>(GetParam()));
  std::vector<Reading> list;
  for (int i = 0; i < count; ++i)
    list.push_back({kNow - kHour * (i + 1), 110 + i % 30, 70 + i % 10});
  storeReadings(list);
  screen_ = openLoaded();
  ASSERT_TRUE(screen_);
  auto model = std::dynamic_pointer_cast<vantaline::HistoryBloodPressureCompressedViewModel>(
      screen_->viewModel);
  ASSERT_TRUE(model);
  auto& bar = *screen_->customDateSelectionView;
  const int64_t customFirst = kNow - kNow % kDay - 30 * kDay;
  const int64_t customLast = kNow - kNow % kDay - 2 * kDay;
  const struct {
    RF type;
    std::shared_ptr<platform::ui::Button> button;
  } periods[] = {{RF::all, bar.allButton},         {RF::weekly, bar.weeklyButton},
                 {RF::monthly, bar.monthlyButton}, {RF::halfYearly, bar.halfYearlyButton},
                 {RF::yearly, bar.yearlyButton},   {RF::custom, bar.customButton}};
  for (const auto& period : periods) {
    for (const int row : {1, 2}) {  // morning, evening
      SCOPED_TRACE(period.button->currentTitle() + (row == 1 ? " morning" : " evening"));
      if (screen_->isListSideShown())
        screen_->headerDidToggleChartList();
      ASSERT_TRUE(app().tap(period.button));
      settleRunLoop(app(), 1);
      if (period.type == RF::custom) {
        // The range typed again each time: the custom filter opens the entry, and once it is
        // chosen the calendar of its range line does.
        if (screen_->customReadingsDateSelectionView->isHidden()) {
          ASSERT_TRUE(app().tap(bar.calendarButton));
          app().settle();
        }
        ASSERT_FALSE(screen_->customReadingsDateSelectionView->isHidden());
        ASSERT_TRUE(enterCustomRange(app(), *screen_->customReadingsDateSelectionView,
                                     platform::Date(customFirst), platform::Date(customLast)));
        settleRunLoop(app(), 1);
      }
      ASSERT_EQ(model->fetchType, period.type);
      screen_->headerDidToggleChartList();
      app().settle();
      ASSERT_TRUE(screen_->isListSideShown());
      // The header's filter, chosen in its picker.
      auto picker = screen_->headerView->morningEveningDropdownButton();
      ASSERT_TRUE(picker && picker->customSelectionPicker);
      app().settle();
      ASSERT_TRUE(picker->window()) << "the picker is shown";
      // Turning the wheel to the row chooses it and closes the picker.
      picker->didSelectRow(*picker->customSelectionPicker, row, 0);
      settleRunLoop(app(), 1);
      ASSERT_EQ(model->bpReadingsFilterSelectedIndex, row);
      scrollListToItsEnd([&] { return model->historyBPReadings.size(); });
      std::vector<int64_t> expected, rows;
      for (const auto& r : list)
        if ((r.seconds % kDay < 12 * kHour) == (row == 1) &&
            (period.type != RF::custom ||
             (r.seconds >= customFirst && r.seconds < customLast + kDay)))
          expected.push_back(r.seconds * 1000);
      for (const auto& reading : model->historyBPReadings)
        rows.push_back(reading.startDate());
      EXPECT_EQ(rows, expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Compressed,
    HistoryBPFilterPagingTest,
    ::testing::Combine(
        ::testing::Values("COMPRESSED"),
        ::testing::Values(0, 1, 13, 21, 41, 99, 101, 201, 301, 401, 601, 1201, 1801, 3000)));

// Around the page of 50: none, one, a page less one, a page, a page and one, two pages and one,
// and a few thousand; one an hour.
INSTANTIATE_TEST_SUITE_P(Extended,
                         HistoryBPPagingTest,
                         ::testing::Combine(::testing::Values("EXTENDED"),
                                            ::testing::Values(0, 1, 49, 50, 51, 101, 2000)));
// No pages in the STANDARD look: none, one and a few thousand, with 50 and 51 for the list.
INSTANTIATE_TEST_SUITE_P(Standard,
                         HistoryBPPagingTest,
                         ::testing::Combine(::testing::Values("STANDARD"),
                                            ::testing::Values(0, 1, 50, 51, 2000)));
// Around each period's page and the counts where the pages grow.
INSTANTIATE_TEST_SUITE_P(Compressed,
                         HistoryBPPagingTest,
                         ::testing::Combine(::testing::Values("COMPRESSED"),
                                            ::testing::Values(0,
                                                              1,
                                                              9,
                                                              10,
                                                              11,
                                                              21,
                                                              41,
                                                              49,
                                                              50,
                                                              51,
                                                              99,
                                                              100,
                                                              101,
                                                              201,
                                                              299,
                                                              300,
                                                              301,
                                                              401,
                                                              599,
                                                              600,
                                                              601,
                                                              1201,
                                                              1801,
                                                              3000)));

}  // namespace
}  // namespace apptest::historybppagingtest
