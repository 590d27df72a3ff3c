// The extended weight history in the launched app of an EXTENDED region, opened by the history
// tab, with a user signed in at the web-service stand-in: graph on all, the list newest first,
// a deletion stored then uploaded (a failed write keeps the row), the one-reading upload of the
// reading chosen when the alert opened, pull to refresh and one reload per load; the tour.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "account/ProfileScreens.h"
#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryAddNotesViewController.h"
#include "history/HistoryViewController.h"
#include "history/HistoryWeightExtendedTableHeader.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UiTypes.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/VitalsFeatureManager.h"
#include "reports/ShareReportOptionsViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/WeightHistoryTutorialManager.h"
#include "sync/SynchronizationManager.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartDragSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/TutorialOverlayFitSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/Utilities.h"
#include "vitals/weight/HistoryWeightExtendedTableCell.h"
#include "vitals/weight/HistoryWeightExtendedViewController.h"
#include "vitals/weight/HistoryWeightServices.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest::historyweightextendedscreentest {
namespace {

using vantaline::HistoryWeightExtendedViewController;

// A paired body-composition scale (group 1, included group 272): it measures muscle and fat.
const std::string kBodyCompositionScale = "Nodarvix_00010110S1";

// One tour step as shown: its key and whether it offers Skip.
struct Step {
  std::string name;
  bool skip;
  bool operator==(const Step& other) const { return name == other.name && skip == other.skip; }
};
std::ostream& operator<<(std::ostream& out, const Step& step) {
  return out << step.name << (step.skip ? " (Skip)" : "");
}

class HistoryWeightExtendedScreenTest : public WeightDashboardAppTest {
 protected:
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, "vitals@example.com", "Vitals#Pass-7");
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = true;
    markTutorialSeen(true);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
  }
  // Every step of the tutorial catalogue marked shown (or not), so that no step covers the screen.
  static void markTutorialSeen(bool seen) {
    auto defaults = platform::UserDefaults::standard();
    for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
      for (const auto& step : screen.messages)
        defaults->setBool(seen, step.name);
  }
  // The steps shown, each closed by a tap, until none is on screen.
  std::vector<Step> runTour() {
    std::vector<Step> shown;
    for (int i = 0; i < 12 && screen_->currentTutorialOverlayItem && screen_->tutorialOverlayView;
         ++i) {
      shown.push_back({screen_->currentTutorialOverlayItem->name,
                       screen_->tutorialOverlayView->skipButton != nullptr});
      expectTutorialStepFits(*screen_->tutorialOverlayView, shown.back().name);
      expectTutorialTextReadable(*screen_->tutorialOverlayView, shown.back().name);
      expectTutorialTextByItsArrow(*screen_->tutorialOverlayView, shown.back().name);
      expectSkipClearOfTheScreen(*screen_->tutorialOverlayView, shown.back().name);
      screen_->didDismissOverlay();
      app().advance(1);
    }
    return shown;
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::CustomMessageOverlay::shared().reset();
    platform::Log::removeSink(log_);
    WeightDashboardAppTest::TearDown();
    standIn_.reset();
  }
  // The region's weight history in that look. The history tab opens this screen for EXTENDED
  // and COMPRESSED; in a STANDARD region the dashboard's see-your-trend opens it, pushed from
  // the storyboard as the card does.
  void openExtended(const char* look = "EXTENDED") {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HISTORY_FEATURE",
                 platform::Value(platform::Dictionary{{"WEIGHT", platform::Value(look)}}));
    });
    if (std::string(look) == "STANDARD") {
      auto screen = platform::ui::Storyboard::named("HistoryWeight")
                        ->instantiate<HistoryWeightExtendedViewController>(
                            "HistoryWeightExtendedViewController");
      ASSERT_TRUE(screen);
      navigation_ = std::make_shared<vantaline::BaseNavigationController>();
      navigation_->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
      app().show(navigation_);
      app().settle();
      navigation_->pushViewController(screen, true);
      app().advance(1);
      screen_ = screen;
      settleRunLoop(app(), 1);
      standIn_->clearJournal();
      return;
    }
    auto tab =
        platform::ui::Storyboard::named("History")->instantiate<vantaline::HistoryViewController>(
            "HistoryViewController");
    ASSERT_TRUE(tab);
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({tab}, false);
    app().show(navigation_);
    app().settle();
    auto shipped = vantaline::VitalsFeatureManager::loadPlistArray("HistoryOptions");
    ASSERT_TRUE(shipped);
    tab->historyOptions.clear();
    for (const auto& item : *shipped)
      if (*item.find("key")->asString() == "weight")
        tab->historyOptions.push_back(item);
    tab->historyCollectionView->reloadData();
    app().settle();
    tab->historyCollectionView->userSelectItem({0, 0});
    app().advance(1);
    screen_ =
        std::dynamic_pointer_cast<HistoryWeightExtendedViewController>(app().topViewController());
    ASSERT_TRUE(screen_) << "an EXTENDED region's tab opens the extended weight history";
    settleRunLoop(app(), 1);
    standIn_->clearJournal();
  }
  // Ten weeks of readings, three a week, the newest a day before now.
  static void storeTenWeeks() {
    std::vector<Entry> list;
    for (int i = 0; i < 30; ++i)
      list.push_back({70.0 + (i % 5) * 0.4});
    storeWeights(list);
  }
  int weightPosts() const {
    const auto journal = standIn_->journal();
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const auto& e) {
      return e.method == "POST" && e.path == "/v2/sync/weight";
    }));
  }
  void showList() {
    if (!screen_->isListMode())
      screen_->goalHeaderView->actionChangeSelectionView(nullptr);
    app().settle();
  }

  // The result pop-up of the one-reading upload, shown through the overlay.
  static std::shared_ptr<vantaline::CustomAlertView> resultPopup() {
    auto overlay = vantaline::CustomMessageOverlay::shared().viewController;
    return overlay ? std::dynamic_pointer_cast<vantaline::CustomAlertView>(overlay->childView)
                   : nullptr;
  }
  // Opens the sync alert for the row and answers it with "sync_now".
  void syncNow(int row) {
    screen_->selectedIndexPath = platform::ui::IndexPath{0, row};
    screen_->showSyncFailedAlert();
    app().settle();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->tag(), HistoryWeightExtendedViewController::syncAlertTag);
    EXPECT_NE(alertMessage(), "pull_to_refresh_alart_body_message") << "the prompt is translated";
    platform::ui::MessagePresenter::shared().hideAll();
    screen_->positiveButtonActionInView(*alert);
  }
  bool indicatorShown() const {
    return platform::ui::ActivityIndicatorOverlay::overlayOn(screen_->view()) != nullptr;
  }
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
  std::shared_ptr<HistoryWeightExtendedViewController> screen_;
  std::shared_ptr<platform::RecordingLogSink> log_;
};

TEST_F(HistoryWeightExtendedScreenTest, GraphOnAllThenTheListNewestFirst) {
  storeTenWeeks();
  openExtended();
  auto& model = *screen_->viewModel;
  EXPECT_EQ(model.readingType, vantaline::ReadingFetchType::all);
  EXPECT_FALSE(screen_->graphView->isHidden());
  EXPECT_EQ(model.weightDataReadings.size(), 30u);
  // An hour label on every third hour only, a mark between: a day's 24 hours never run together.
  auto& xAxis = *screen_->graphView->chartView->xAxis();
  ASSERT_TRUE(xAxis.valueFormatter());
  int hourLabels = 0;
  const int slots = static_cast<int>(model.dataSourceArray.size());
  ASSERT_GE(slots, 24);
  for (int x = slots - 24; x < slots; ++x) {
    const auto label = xAxis.valueFormatter()->stringForValue(x, xAxis);
    if (!label.empty() && label.find("\xE2\x80\xA2") == std::string::npos)
      ++hourLabels;
  }
  EXPECT_GE(hourLabels, 8);
  EXPECT_LE(hourLabels, 10);
  picture(*navigation_->view(), "WeightExtendedGraph");
  {
    // The newest weight's callout keeps to the plot: "12:00 PM 71.6 kg" is not cut at the edge.
    const auto& chart = *screen_->graphView->chartView;
    const auto callout = apptest::drawnMarkerFrame(chart);
    const auto& plot = chart.viewPortHandler()->contentRect();
    ASSERT_FALSE(callout.isEmpty()) << "the newest reading is highlighted";
    EXPECT_GE(callout.minX(), plot.minX());
    EXPECT_LE(callout.maxX(), plot.maxX());
  }
  // The user has set no goal: no "Goal 0 kg" beside the link that adds one.
  EXPECT_EQ(screen_->goalHeaderView->goalLabel->text(),
            vantaline::localized("def_no_goal_set_text"));
  EXPECT_TRUE(screen_->goalHeaderView->goalEditButton->isAdd());
  // Round weights two apart, evenly spaced (once 68, 70, 72, 75 at uneven heights).
  const auto weightLabels = drawnLeftAxisLabels(*screen_->graphView->chartView);
  EXPECT_EQ(labelTexts(weightLabels),
            (std::vector<std::string>{"66", "68", "70", "72", "74", "76", "78"}));
  EXPECT_TRUE(evenlySpaced(weightLabels));

  showList();
  ASSERT_TRUE(screen_->isListMode());
  auto& table = *screen_->tableView;
  EXPECT_EQ(table.numberOfRowsInSection(0), static_cast<int>(model.historyWeightReadings.size()));
  EXPECT_EQ(model.historyWeightReadings.front().startDate(), (kNow - kDay) * 1000);
  auto first = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
      screen_->cellForRowAt(table, {0, 0}));
  ASSERT_TRUE(first && first->weightReading);
  EXPECT_EQ(first->rightButtons().size(), 1u);
  // The row's texts are read whole in their columns.
  first->layoutIfNeeded();
  first->contentView()->collect([](const std::shared_ptr<platform::ui::View>& view) {
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
    bool shown = label != nullptr;
    for (auto v = view; shown && v; v = v->superview())
      shown = !v->isHidden();
    if (shown) {
      EXPECT_FALSE(label->textIsCut()) << label->text();
    }
  });
  // The list's "Show all notes" row fits the header whole beside its checkbox, above the
  // table's column titles (it once sat half under them, laid out for the graph's two rows).
  {
    auto& header = *screen_->goalHeaderView;
    screen_->view()->layoutIfNeeded();
    ASSERT_FALSE(header.allNotesLabel->isHidden());
    EXPECT_FALSE(header.allNotesLabel->textIsCut()) << "read whole in its row";
    const auto box = header.bounds();
    for (const platform::ui::View* part :
         {static_cast<const platform::ui::View*>(header.allNotesLabel.get()),
          static_cast<const platform::ui::View*>(header.allNotesToggleButton.get())}) {
      const auto drawn = part->convertRectTo(part->bounds(), &header);
      EXPECT_GE(drawn.minY(), box.minY());
      EXPECT_LE(drawn.maxY(), box.maxY()) << "cut by the column titles";
    }
    const auto label = header.allNotesLabel->convertRectTo(header.allNotesLabel->bounds(), &header);
    const auto check =
        header.allNotesToggleButton->convertRectTo(header.allNotesToggleButton->bounds(), &header);
    EXPECT_NEAR(label.midY(), check.midY(), 1) << "the caption beside its checkbox";
    EXPECT_LE(header.frame().maxY(), table.frame().minY() + 0.5);
  }
  {
    // The rows show their values under the heading's column titles without repeating them, and a
    // reading's "Sync failed" strip sits right under its own values, nearer them than the next
    // reading, inside its own row.
    auto heading = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableHeader>(
        table.headerViewForSection(0));
    ASSERT_TRUE(heading);
    const std::vector<std::string> titles{heading->bmiLabel->text(),
                                          heading->restingMetabolismLabel->text(),
                                          heading->weightLabel->text()};
    auto top = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
        table.cellForRow({0, 0}));
    auto second = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
        table.cellForRow({0, 1}));
    ASSERT_TRUE(top && second) << "the first two rows are on screen";
    // The drawn texts of a row outside its strip, in the window.
    auto texts = [](vantaline::HistoryWeightExtendedTableCell& cell) {
      std::vector<std::pair<std::string, platform::ui::Rect>> found;
      cell.layoutIfNeeded();
      cell.contentView()->collect([&](const std::shared_ptr<platform::ui::View>& view) {
        auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
        bool shown = label && !label->text().empty();
        for (auto v = view; shown && v; v = v->superview())
          shown = !v->isHidden() && v != cell.syncView;
        if (shown)
          found.emplace_back(label->text(), label->convertRectTo(label->drawnTextRect(), nullptr));
      });
      return found;
    };
    const auto mine = texts(*top);
    const auto next = texts(*second);
    ASSERT_FALSE(mine.empty());
    ASSERT_FALSE(next.empty());
    double ownBottom = 0, nextTop = 1e9;
    for (const auto& [text, where] : mine) {
      EXPECT_TRUE(std::find(titles.begin(), titles.end(), text) == titles.end())
          << "\"" << text << "\" repeats its column's title";
      ownBottom = std::max(ownBottom, where.maxY());
    }
    for (const auto& [text, where] : next)
      nextTop = std::min(nextTop, where.minY());
    ASSERT_FALSE(top->syncView->isHidden()) << "the reading waits for its upload";
    const auto strip = top->syncView->convertRectTo(top->syncView->bounds(), nullptr);
    const auto row = top->convertRectTo(top->bounds(), nullptr);
    EXPECT_GE(strip.minY(), ownBottom);
    EXPECT_LT(strip.minY() - ownBottom, nextTop - strip.maxY());
    EXPECT_LE(strip.maxY(), row.maxY());
    // Each value, "--" included, stands centred under its column's title.
    auto middle = [](const platform::ui::Label& label) {
      return label.convertRectTo(label.drawnTextRect(), nullptr).midX();
    };
    for (auto [value, title] :
         {std::pair{top->weightLabel, heading->weightLabel},
          std::pair{top->bmiLabel, heading->bmiLabel},
          std::pair{top->restingMetabolismLabel, heading->restingMetabolismLabel}})
      EXPECT_NEAR(middle(*value), middle(*title), 2) << title->text() << ": " << value->text();
  }
  picture(*navigation_->view(), "WeightExtendedList");
}

// The share button reports the graph's range, or in the list the readings from the bottom visible
// row's (the oldest on show) to the top one's, in the report options of a cloud user.
TEST_F(HistoryWeightExtendedScreenTest, ShareReportsTheGraphsRangeOrTheListsVisibleReadings) {
  auto shared = [&]() -> std::shared_ptr<vantaline::ShareReportOptionsViewController> {
    app().settle();
    auto top = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
        navigation_->topViewController());
    if (top)
      navigation_->popViewController(false);
    app().settle();
    return top;
  };
  storeTenWeeks();
  openExtended();
  screen_->shareAction();
  auto options = shared();
  ASSERT_TRUE(options && options->startDate && options->endDate);
  EXPECT_EQ(options->viewType, vantaline::ShareType::Weight);
  EXPECT_EQ(*options->startDate, screen_->viewModel->readingStartDate);
  EXPECT_EQ(*options->endDate, screen_->viewModel->readingEndDate);

  showList();
  const auto& loaded = screen_->viewModel->readingsArr;
  // The loaded page, oldest first; the rows list it newest first.
  ASSERT_GE(loaded.size(), 14u);
  const size_t last = loaded.size() - 1;
  auto& table = *screen_->tableView;
  table.setFrame(
      {0, 0, 375, table.rectForRow({0, 13}).origin.y - table.rectForRow({0, 3}).origin.y - 1});
  table.setContentOffset({0, table.rectForRow({0, 3}).origin.y});
  table.layoutIfNeeded();
  const auto visible = table.indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  ASSERT_EQ(visible.front().row, 3);
  ASSERT_EQ(visible.back().row, 12);
  screen_->shareAction();
  options = shared();
  ASSERT_TRUE(options && options->startDate && options->endDate);
  EXPECT_EQ(static_cast<int64_t>(options->startDate->timeIntervalSince1970),
            loaded[last - 12].startDate() / 1000);
  EXPECT_EQ(static_cast<int64_t>(options->endDate->timeIntervalSince1970),
            loaded[last - 3].startDate() / 1000);
  EXPECT_LT(*options->startDate, *options->endDate) << "the range runs forward";
}

TEST_F(HistoryWeightExtendedScreenTest, WeeklyShowsOneDailyAveragePerDay) {
  // Three readings on Tuesday (71.5, 72, 72.5 kg) and one on Monday (73 kg); the phone is on UTC.
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    const std::vector<std::pair<int64_t, double>> readings = {{kNow - kDay, 71.5},
                                                              {kNow - kDay - kHour, 72},
                                                              {kNow - kDay - 2 * kHour, 72.5},
                                                              {kNow - 2 * kDay, 73}};
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& [seconds, kg] : readings) {
        vantaline::Weight w;
        w.setStartDate(seconds * 1000);
        w.setTimeZone("0");
        w.updateMeasurementLocalDate();
        w.setMeasurement(kg);
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  openExtended();
  screen_->selectDateFilter(vantaline::ReadingFetchType::weekly);
  settleRunLoop(app(), 1);
  auto& model = *screen_->viewModel;
  ASSERT_EQ(model.readingType, vantaline::ReadingFetchType::weekly);
  EXPECT_EQ(model.periodsPerScreen(), 7);
  std::vector<double> values;
  for (const auto& segment : model.chartEntries(vantaline::WeightDataSetType::weight))
    for (const auto& entry : segment)
      if (std::find(values.begin(), values.end(), entry->y) == values.end())
        values.push_back(entry->y);
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<double>{72, 73})) << "one average per day";
  EXPECT_EQ(model.historyWeightReadings.size(), 4u) << "the list keeps every reading";
  picture(*navigation_->view(), "WeightExtendedWeekly");
}

// A user in New York, west of GMT: the year graph's months take every reading of their month,
// its last days included. March averages the 5th (70 kg) and the 30th (80 kg); October's only
// reading, on the 31st, gives October its point.
TEST_F(HistoryWeightExtendedScreenTest, TheYearGraphOfAUserWestOfGmtTakesTheMonthsLastDays) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // 09:00 on Mar 5 (EST), Mar 30 and Oct 31 (EDT), Nov 15 (EST), each at its own offset.
    const struct {
      int64_t seconds;
      const char* offset;
      double kg;
    } readings[] = {{1709647200, "-18000", 70},
                    {1711803600, "-14400", 80},
                    {1730376000, "-14400", 75},
                    {1731679200, "-18000", 72}};
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& r : readings) {
        vantaline::Weight w;
        w.setStartDate(r.seconds * 1000);
        w.setTimeZone(r.offset);
        w.updateMeasurementLocalDate();
        w.setMeasurement(r.kg);
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  openExtended();
  ASSERT_TRUE(app().tap(screen_->customDateSelectionView->yearlyButton));
  settleRunLoop(app(), 1);
  auto& model = *screen_->viewModel;
  ASSERT_EQ(model.readingType, vantaline::ReadingFetchType::yearly);
  std::map<std::string, double> byMonth;
  for (const auto& entry : model.weightChartDataEntries) {
    const auto& data = *entry->dataList();
    const auto newest = std::any_cast<vantaline::Weight>(data.at(2));
    const auto month =
        vantaline::dateString(platform::Date(static_cast<double>(newest.startDate() / 1000)),
                              static_cast<int>(std::stoll(newest.timeZone())), "en-US", "yyyy-MM");
    byMonth[month] = entry->y;
  }
  EXPECT_EQ(byMonth,
            (std::map<std::string, double>{{"2024-03", 75}, {"2024-10", 75}, {"2024-11", 72}}));
  picture(*navigation_->view(), "WeightExtendedYearWestOfGmt");
}

// A user in New York weighs in November 2021 and in December 2024, 37 months later: the year
// graph leaves out the empty months, as it does for every user, with its six gap positions
// between the two months.
TEST_F(HistoryWeightExtendedScreenTest, TheYearGraphOfAUserWestOfGmtLeavesOutThirtySevenMonths) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // 09:00 local on Nov 5, 2021 (EDT) and Dec 5, 2024 (EST).
    const std::pair<int64_t, const char*> readings[] = {{1636117200, "-14400"},
                                                        {1733407200, "-18000"}};
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& [seconds, offset] : readings) {
        vantaline::Weight w;
        w.setStartDate(seconds * 1000);
        w.setTimeZone(offset);
        w.updateMeasurementLocalDate();
        w.setMeasurement(74);
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  openExtended();
  ASSERT_TRUE(app().tap(screen_->customDateSelectionView->yearlyButton));
  settleRunLoop(app(), 1);
  const auto& positions = screen_->viewModel->dataSourceArray;
  ASSERT_EQ(positions.size(), 8u) << "November 2021, six gap positions, December 2024";
  for (size_t i = 1; i < 7; ++i)
    EXPECT_FALSE(std::get_if<vantaline::ReadingDate>(&positions[i])) << "position " << i;
  EXPECT_EQ(screen_->viewModel->weightChartDataEntries.size(), 2u);
  picture(*navigation_->view(), "WeightExtendedYearGapWestOfGmt");
}

// A user in New York weighs on Aug 20 and on Nov 19, 91 days later by the calendar (the clocks
// went back in between): the week graph leaves out the empty time and joins the two points with
// the dashed line of a long gap, not the solid line of readings close together.
TEST_F(HistoryWeightExtendedScreenTest, TheWeekGraphDashesAGapOfNinetyOneDaysAcrossAClockChange) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // 09:00 local on Aug 20 (EDT) and Nov 19 (EST).
    const std::pair<int64_t, const char*> readings[] = {{1724158800, "-14400"},
                                                        {1732024800, "-18000"}};
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& [seconds, offset] : readings) {
        vantaline::Weight w;
        w.setStartDate(seconds * 1000);
        w.setTimeZone(offset);
        w.updateMeasurementLocalDate();
        w.setMeasurement(74);
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  openExtended();
  ASSERT_TRUE(app().tap(screen_->customDateSelectionView->weeklyButton));
  settleRunLoop(app(), 1);
  auto& model = *screen_->viewModel;
  ASSERT_EQ(model.readingType, vantaline::ReadingFetchType::weekly);
  ASSERT_EQ(std::count_if(model.dataSourceArray.begin(), model.dataSourceArray.end(),
                          [](const auto& p) { return !std::get_if<vantaline::ReadingDate>(&p); }),
            3)
      << "the empty time is left out";
  auto data = screen_->graphView->chartView->data();
  ASSERT_TRUE(data);
  bool dashedBetweenThePoints = false;
  for (size_t i = 0; i < data->dataSetCount(); ++i) {
    auto set = std::dynamic_pointer_cast<platform::charts::LineDataSet>(data->dataSet(i));
    ASSERT_TRUE(set);
    if (set->entryCount() == 2) {
      EXPECT_FALSE(set->lineDashLengths.empty()) << "the line over the gap is dashed";
      EXPECT_EQ(set->lineWidth, 1);
      dashedBetweenThePoints = !set->lineDashLengths.empty();
    }
  }
  EXPECT_TRUE(dashedBetweenThePoints);
  picture(*navigation_->view(), "WeightExtendedWeekGapAcrossAClockChange");
}

// The week and month filters step through a strip of periods under the filter buttons: the bar
// is tall enough to show it whole above the goal line, also after a period in it is tapped; the
// day and year filters show no strip and the bar keeps to its row of buttons.
TEST_F(HistoryWeightExtendedScreenTest, ThePeriodStripShowsWholeUnderTheFilters) {
  storeTenWeeks();
  openExtended();
  const struct {
    vantaline::ReadingFetchType filter;
    bool strip;
  } cases[] = {{vantaline::ReadingFetchType::weekly, true},
               {vantaline::ReadingFetchType::all, false},
               {vantaline::ReadingFetchType::monthly, true},
               {vantaline::ReadingFetchType::yearly, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.filter));
    screen_->selectDateFilter(c.filter);
    settleRunLoop(app(), 1);
    for (const bool tapped : {false, true}) {
      SCOPED_TRACE(tapped ? "after a period was tapped" : "as chosen");
      auto& bar = *screen_->customDateSelectionView;
      const auto inWindow = [](const platform::ui::View& view) {
        return view.convertRectTo(view.bounds(), nullptr);
      };
      const auto below = inWindow(*screen_->goalHeaderView).minY();
      const auto strip = inWindow(*bar.calendarCollectionView);
      if (c.strip) {
        EXPECT_GE(bar.calendarCollectionView->numberOfItemsInSection(0), 1);
        EXPECT_LE(strip.maxY(), inWindow(bar).maxY() + 0.5);
        EXPECT_LE(strip.maxY(), below + 0.5) << "the goal line covers the strip";
      } else {
        EXPECT_NEAR(inWindow(bar).height(), 50, 0.5);
        EXPECT_NEAR(below, inWindow(bar).maxY(), 0.5);
      }
      if (!c.strip || tapped)
        break;
      const int last = bar.calendarCollectionView->numberOfItemsInSection(0) - 1;
      bar.didSelectItemAt(*bar.calendarCollectionView, {0, last});
      settleRunLoop(app(), 1);
    }
  }
}

TEST_F(HistoryWeightExtendedScreenTest, DeletionIsStoredThenUploaded) {
  storeTenWeeks();
  openExtended();
  showList();
  auto& model = *screen_->viewModel;
  const size_t before = model.historyWeightReadings.size();
  const auto newest = model.historyWeightReadings.front();
  screen_->requestDeletion(newest);
  auto alert = std::make_shared<vantaline::CustomAlertView>();
  screen_->positiveButtonActionInView(*alert);
  settleRunLoop(app(), 2);
  EXPECT_EQ(model.historyWeightReadings.size(), before - 1);
  EXPECT_FALSE(screen_->selectedWeight);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto stored =
      vantaline::WeightDataManager::shared().fetchReading(newest.startDate(), true, **database);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isDeleted()) << "a soft delete: the record stays";
  EXPECT_GE(weightPosts(), 1);
  bool flagged = false;
  for (const auto& e : standIn_->journal())
    if (e.path == "/v2/sync/weight" && e.body.find("\"deleteFlag\":\"1\"") != std::string::npos)
      flagged = true;
  EXPECT_TRUE(flagged) << "the stand-in receives the deletion";
}

TEST_F(HistoryWeightExtendedScreenTest,
       DeletionRefreshesOnSyncCompletedAndAFailedWriteKeepsTheRow) {
  storeTenWeeks();
  openExtended();
  showList();
  auto& model = *screen_->viewModel;
  const size_t before = model.historyWeightReadings.size();
  const auto kept = model.historyWeightReadings.front();
  // The write fails: the row, the selection and the stored reading stay; nothing is sent.
  screen_->requestDeletion(kept);
  auto alert = std::make_shared<vantaline::CustomAlertView>();
  withUnopenableDatabase([&] {
    screen_->positiveButtonActionInView(*alert);
    settleRunLoop(app(), 2);
  });
  EXPECT_EQ(model.historyWeightReadings.size(), before);
  EXPECT_EQ(model.historyWeightReadings.front().startDate(), kept.startDate());
  EXPECT_EQ(screen_->tableView->numberOfRowsInSection(0), static_cast<int>(before));
  EXPECT_TRUE(log_->contains("delete: "));
  EXPECT_EQ(weightPosts(), 0);
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    auto stored =
        vantaline::WeightDataManager::shared().fetchReading(kept.startDate(), true, **database);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isDeleted());
  }

  // Stored this time: the upload's "weightSyncCompleted" refreshes the list without the row.
  int completed = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::weightSyncCompleted(),
      [&](const platform::Notification&) { ++completed; });
  screen_->requestDeletion(kept);
  screen_->positiveButtonActionInView(*alert);
  settleRunLoop(app(), 3);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_GE(completed, 1);
  EXPECT_GE(weightPosts(), 1);
  EXPECT_EQ(screen_->tableView->numberOfRowsInSection(0), static_cast<int>(before - 1));
  EXPECT_NE(model.historyWeightReadings.front().startDate(), kept.startDate());
  EXPECT_FALSE(screen_->refreshControl->isRefreshing());
}

// A reading deleted from the first page of the list: the graph then pages back through every
// other reading, the one that moved up into the first page's end included, and the list the
// graph's pages give holds them all.
TEST_F(HistoryWeightExtendedScreenTest, AfterADeletionThePagesStillReachEveryReading) {
  storeTenWeeks();
  openExtended();
  showList();
  auto& model = *screen_->viewModel;
  ASSERT_EQ(model.readingType, vantaline::ReadingFetchType::all);
  ASSERT_EQ(model.pageSize(), 10);
  const auto newest = model.historyWeightReadings.front();
  screen_->requestDeletion(newest);
  auto alert = std::make_shared<vantaline::CustomAlertView>();
  screen_->positiveButtonActionInView(*alert);
  settleRunLoop(app(), 2);
  auto startDates = [](const std::vector<vantaline::Weight>& list) {
    std::set<int64_t> dates;
    for (const auto& reading : list)
      dates.insert(reading.startDate());
    return dates;
  };
  std::set<int64_t> expected;
  for (int day = 2; day <= 30; ++day)
    expected.insert((kNow - day * kDay) * 1000);
  ASSERT_LT(model.readingsArr.size(), expected.size()) << "older pages are still to come";
  screen_->goalHeaderView->actionChangeSelectionView(nullptr);  // back to the graph
  settleRunLoop(app(), 2);
  ASSERT_FALSE(screen_->graphView->isHidden());
  ASSERT_TRUE(dragChartToItsOldestEnd(app(), screen_->graphView->chartView, 40, 1,
                                      [&] { return model.readingsArr.size(); }));
  EXPECT_EQ(startDates(model.readingsArr), expected);
  EXPECT_EQ(startDates(model.historyWeightReadings), expected) << "the list follows the pages";
  EXPECT_FALSE(startDates(model.readingsArr).count(newest.startDate()));
}

TEST_F(HistoryWeightExtendedScreenTest, SyncNowReportsSuccessFailureAndOffline) {
  storeTenWeeks();
  // Every reading but the newest went up with an earlier sync; the newest one waits, marked.
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (int64_t day = 2; day <= 30; ++day) {
        auto stored =
            (*database)->object<vantaline::Weight>(platform::Value((kNow - kDay * day) * 1000));
        ASSERT_TRUE(stored);
        stored->setSyncTimestamp(stored->updatedTimestamp());
      }
    }));
  }
  openExtended();
  showList();
  syncNow(0);
  EXPECT_TRUE(indicatorShown()) << "the indicator starts with the request";
  settleRunLoop(app(), 3);
  EXPECT_EQ(weightPosts(), 1);
  EXPECT_FALSE(indicatorShown());
  auto result = resultPopup();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messageLabel->text(), vantaline::localized("sync_successful_message"));
  EXPECT_EQ(result->titleMessageLabel->text(), vantaline::localized("home_menu_sync"));
  EXPECT_NE(result->titleMessageLabel->text(), "home_menu_sync") << "the title is translated";
  {
    // The uploaded row no longer reads "Sync failed", neither on screen nor when stored.
    auto syncShown = [&](int row) {
      auto cell = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
          screen_->cellForRowAt(*screen_->tableView, {0, row}));
      EXPECT_TRUE(cell && cell->weightReading) << row;
      return cell && !cell->syncView->isHidden();
    };
    EXPECT_FALSE(syncShown(0)) << "the reading just uploaded";
    EXPECT_FALSE(syncShown(1)) << "a reading of an earlier sync";
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    auto stored =
        vantaline::WeightDataManager::shared().fetchReading((kNow - kDay) * 1000, true, **database);
    ASSERT_TRUE(stored);
    EXPECT_GE(stored->syncTimestamp(), stored->updatedTimestamp());
  }
  picture(*app().window(), "WeightExtendedSyncSuccess");
  vantaline::CustomMessageOverlay::shared().reset();

  // {"success": false}: the failure text and a log naming the missing error code.
  standIn_->addFault("/v2/sync/weight",
                     sim::WebServiceStandIn::Fault::withBody("{\"success\": false}"));
  syncNow(1);
  settleRunLoop(app(), 3);
  result = resultPopup();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messageLabel->text(), vantaline::localized("sync_unsuccessful"));
  EXPECT_TRUE(log_->contains("UNKNOWN_ERROR_CODE")) << ::testing::PrintToString(log_->lines());
  EXPECT_FALSE(indicatorShown());
  vantaline::CustomMessageOverlay::shared().reset();

  // Offline: the mapped text, no request and no indicator.
  standIn_->clearJournal();
  setOnline(false);
  syncNow(0);
  app().advance(0.15);
  EXPECT_EQ(alertMessage(),
            vantaline::localized(vantaline::HistoryWeightServices::shared()->errorMessageKey(
                "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
  EXPECT_FALSE(indicatorShown());
  settleRunLoop(app(), 2);
  EXPECT_EQ(weightPosts(), 0);
  setOnline(true);
}

TEST_F(HistoryWeightExtendedScreenTest, PullToRefreshEndsAtOnceWithNothingPending) {
  storeTenWeeks();
  openExtended();
  showList();
  int reloads = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryWeightView(),
      [&](const platform::Notification&) { ++reloads; });
  screen_->viewModel->reloadReadings();
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(reloads, 1);
  // A user whose readings stay on the phone: no upload runs, the refresh ends at once.
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  feature->cloudUserFromProfile = false;
  screen_->refreshControl->pull();
  settleRunLoop(app(), 1);
  EXPECT_FALSE(screen_->refreshControl->isRefreshing());
  EXPECT_EQ(weightPosts(), 0);
  // A cloud user with readings waiting: the upload runs and its completion ends the refresh.
  feature->cloudUserFromProfile = true;
  screen_->refreshControl->pull();
  settleRunLoop(app(), 3);
  EXPECT_GE(weightPosts(), 1);
  EXPECT_FALSE(screen_->refreshControl->isRefreshing());
}

TEST_F(HistoryWeightExtendedScreenTest, SyncNowSendsTheReadingChosenWhenTheAlertOpened) {
  storeTenWeeks();
  openExtended();
  showList();
  auto& model = *screen_->viewModel;
  ASSERT_GE(model.historyWeightReadings.size(), 2u);
  const int64_t chosen = model.historyWeightReadings[1].startDate();
  screen_->selectedIndexPath = platform::ui::IndexPath{0, 1};
  screen_->showSyncFailedAlert();
  // The list changes before the user taps "sync_now": the newest row goes.
  model.historyWeightReadings.erase(model.historyWeightReadings.begin());
  screen_->tableView->reloadData();
  standIn_->clearJournal();
  auto alert = std::make_shared<vantaline::CustomAlertView>();
  alert->setTag(HistoryWeightExtendedViewController::syncAlertTag);
  screen_->positiveButtonActionInView(*alert);
  settleRunLoop(app(), 3);
  std::string body;
  for (const auto& e : standIn_->journal())
    if (e.method == "POST" && e.path == "/v2/sync/weight")
      body = e.body;
  ASSERT_FALSE(body.empty()) << "one record reaches the stand-in";
  EXPECT_NE(body.find(std::to_string(chosen)), std::string::npos)
      << "the chosen reading, not the row now at its place: " << body;
  EXPECT_EQ(body.find(std::to_string((kNow - 3 * kDay) * 1000)), std::string::npos);
}

// The other phone deletes the newest reading while this phone's list shows it: the download
// takes the row off the list, and Sync now on the row then at the top leaves the deletion in the
// cloud.
TEST_F(HistoryWeightExtendedScreenTest, AReadingDeletedOnTheOtherPhoneLeavesTheOpenList) {
  storeTenWeeks();
  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::weight},
                                                            vantaline::HTTPMethod::post);
  settleRunLoop(app(), 10);
  const std::string email = "vitals@example.com";
  ASSERT_EQ(standIn_->records(email, "/v2/sync/weight").size(), 30u);
  openExtended();
  showList();
  const int64_t gone = (kNow - kDay) * 1000;
  ASSERT_EQ(screen_->viewModel->historyWeightReadings.front().startDate(), gone);
  const size_t listed = screen_->viewModel->historyWeightReadings.size();

  std::vector<platform::Dictionary> changed;
  for (auto record : standIn_->records(email, "/v2/sync/weight"))
    if (record.get("measurementDate") == platform::Value(gone)) {
      record.set("deleteFlag", platform::Value("1"));
      record.set("modifiedDate", platform::Value(static_cast<int64_t>((kNow + 600) * 1000)));
      changed.push_back(record);
    }
  ASSERT_EQ(changed.size(), 1u);
  standIn_->storeRecords(email, "/v2/sync/weight", changed);
  // The app's download of the weight records.
  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::weight},
                                                            vantaline::HTTPMethod::get);
  settleRunLoop(app(), 10);
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    (*database)->refresh();
    auto stored = vantaline::WeightDataManager::shared().fetchReading(gone, true, **database);
    ASSERT_TRUE(stored && stored->isDeleted()) << "the other phone's deletion came down";
  }
  auto& rows = screen_->viewModel->historyWeightReadings;
  ASSERT_EQ(rows.size(), listed - 1);
  EXPECT_EQ(rows.front().startDate(), (kNow - 2 * kDay) * 1000);
  auto top = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
      screen_->cellForRowAt(*screen_->tableView, {0, 0}));
  ASSERT_TRUE(top && top->weightReading);
  EXPECT_EQ(top->weightReading->startDate(), (kNow - 2 * kDay) * 1000) << "what the top row shows";

  standIn_->clearJournal();
  syncNow(0);
  settleRunLoop(app(), 3);
  for (const auto& record : standIn_->records(email, "/v2/sync/weight"))
    if (record.get("measurementDate") == platform::Value(gone)) {
      EXPECT_EQ(record.get("deleteFlag"), platform::Value("1")) << "the deletion stays";
    }
}

// The other phone adds a reading and changes another while this phone shows the list, then the
// graph: the download brings both onto the open screen, the new one as the top row and as the
// newest point, the changed one with its new value.
TEST_F(HistoryWeightExtendedScreenTest, AReadingAddedOnTheOtherPhoneJoinsTheOpenScreen) {
  storeTenWeeks();
  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::weight},
                                                            vantaline::HTTPMethod::post);
  settleRunLoop(app(), 10);
  const std::string email = "vitals@example.com";
  auto records = standIn_->records(email, "/v2/sync/weight");
  ASSERT_EQ(records.size(), 30u);
  openExtended();
  showList();
  const size_t listed = screen_->viewModel->historyWeightReadings.size();

  const int64_t added = (kNow - 2 * kHour) * 1000;
  const int64_t changed = (kNow - 5 * kDay) * 1000;
  std::vector<platform::Dictionary> upload;
  for (auto record : records) {
    if (record.get("measurementDate") == platform::Value(changed)) {
      record.set("weight", platform::Value("81.4"));
      record.set("modifiedDate", platform::Value(static_cast<int64_t>((kNow + 600) * 1000)));
      upload.push_back(record);
    }
    if (record.get("measurementDate") == platform::Value((kNow - kDay) * 1000)) {
      record.set("measurementDate", platform::Value(added));
      record.set("weight", platform::Value("77.7"));
      record.set("modifiedDate", platform::Value(static_cast<int64_t>((kNow + 600) * 1000)));
      upload.push_back(record);
    }
  }
  ASSERT_EQ(upload.size(), 2u);
  standIn_->storeRecords(email, "/v2/sync/weight", upload);
  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::weight},
                                                            vantaline::HTTPMethod::get);
  settleRunLoop(app(), 10);
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    (*database)->refresh();
    auto stored = vantaline::WeightDataManager::shared().fetchReading(added, true, **database);
    ASSERT_TRUE(stored) << "the other phone's reading came down";
    EXPECT_DOUBLE_EQ(stored->measurement(), 77.7);
  }
  auto& rows = screen_->viewModel->historyWeightReadings;
  ASSERT_EQ(rows.size(), listed + 1);
  EXPECT_EQ(rows.front().startDate(), added);
  auto top = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
      screen_->cellForRowAt(*screen_->tableView, {0, 0}));
  ASSERT_TRUE(top && top->weightReading);
  EXPECT_EQ(top->weightReading->startDate(), added) << "what the top row shows";
  const auto edited = std::find_if(rows.begin(), rows.end(), [&](const vantaline::Weight& w) {
    return w.startDate() == changed;
  });
  ASSERT_NE(edited, rows.end());
  EXPECT_DOUBLE_EQ(edited->measurement(), 81.4);

  // Back on the graph, the newest point is the other phone's reading.
  screen_->goalHeaderView->actionChangeSelectionView(nullptr);
  settleRunLoop(app(), 2);
  ASSERT_FALSE(screen_->graphView->isHidden());
  const auto& entries = screen_->viewModel->weightChartDataEntries;
  ASSERT_FALSE(entries.empty());
  EXPECT_DOUBLE_EQ(entries.back()->y, 77.7);
}

// A stone user's row: 63.49 kg is 139.98 lb, 9 stones and 13.98 pounds, which round to 14.0;
// the row shows 10 stones 0 pounds.
TEST_F(HistoryWeightExtendedScreenTest, AStoneUsersRowCarriesFourteenPoundsIntoAStone) {
  storeWeights({{63.49}, {70.0}});
  useUnit("st");
  openExtended();
  showList();
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
      screen_->cellForRowAt(*screen_->tableView, {0, 1}));
  ASSERT_TRUE(cell && cell->weightReading && cell->viewModel && cell->viewModel->weightText);
  ASSERT_DOUBLE_EQ(cell->weightReading->measurement(), 63.49);
  const std::string stone = vantaline::localized("def_stone");
  const std::string pound = vantaline::localized("def_lb");
  EXPECT_EQ(cell->weightLabel->attributedText().string(), "10" + stone + " 0" + pound);
  EXPECT_EQ(cell->viewModel->weightText->string(), "10" + stone + " 0" + pound);
}

TEST_F(HistoryWeightExtendedScreenTest, TourInGraphModeEndsOnTheListButtonWithoutSkip) {
  storeTenWeeks();
  markTutorialSeen(false);
  openExtended();
  ASSERT_FALSE(screen_->isListMode());
  ASSERT_TRUE(screen_->currentTutorialOverlayItem) << "the first appearance starts the tour";
  const std::vector<Step> expected = {{"TUTORIAL_OVERLAY_SHARE", true},
                                      {"TUTORIAL_OVERLAY_DATE_SLIDER", true},
                                      {"TUTORIAL_OVERLAY_UNDERSTAND_READING", true},
                                      {"TUTORIAL_OVERLAY_EDIT_GOAL", true},
                                      {"TUTORIAL_OVERLAY_LIST_BUTTON", false}};
  EXPECT_EQ(runTour(), expected);
  auto defaults = platform::UserDefaults::standard();
  for (const auto& step : expected)
    EXPECT_TRUE(defaults->boolForKey(step.name)) << step.name;
  EXPECT_FALSE(defaults->boolForKey(vantaline::WeightHistoryTutorialManager::segmentStep))
      << "no muscle-and-fat: the selector's step is not shown";
  EXPECT_TRUE(screen_->shouldAutorotate()) << "landscape allowed again after the last step";

  // The next appearance has nothing left to show.
  screen_->startTutorialOverlays();
  app().advance(1);
  EXPECT_FALSE(screen_->currentTutorialOverlayItem);
}

// The goal step's cut-out leaves room around "Add": the word's letters stand clear of its edges.
TEST_F(HistoryWeightExtendedScreenTest, TheGoalStepsCutOutLeavesRoomAroundTheWord) {
  storeTenWeeks();
  markTutorialSeen(false);
  openExtended();
  bool seen = false;
  for (int i = 0; i < 12 && screen_->currentTutorialOverlayItem && screen_->tutorialOverlayView;
       ++i) {
    if (screen_->currentTutorialOverlayItem->name == "TUTORIAL_OVERLAY_EDIT_GOAL") {
      seen = true;
      auto& button = *screen_->goalHeaderView->goalEditButton;
      ASSERT_TRUE(button.isAdd());
      const auto& title = *button.titleLabel();
      const auto word = title.convertRectTo(title.drawnTextRect(), app().window().get());
      const auto cut = screen_->tutorialOverlayView->visibleFrame;
      EXPECT_GE(word.minX() - cut.minX(), 4) << "room before the word";
      EXPECT_GE(cut.maxX() - word.maxX(), 4) << "room after the word";
      EXPECT_GE(word.minY(), cut.minY());
      EXPECT_LE(word.maxY(), cut.maxY());
      picture(*app().window(), "WeightExtendedTourGoal");
    }
    screen_->didDismissOverlay();
    app().advance(1);
  }
  EXPECT_TRUE(seen) << "the tour shows the goal step";
}

// A tour step dims the page around the control it points at: the dimmed page is not what the
// person reads, so the screen audit holds none of its texts to a contrast ratio.
TEST_F(HistoryWeightExtendedScreenTest, TheTourStepDimsThePageForTheAudit) {
  storeTenWeeks();
  markTutorialSeen(false);
  openExtended();
  ASSERT_TRUE(screen_->tutorialOverlayView);
  app().advance(1);
  size_t contrast = 0;
  for (const auto& finding : platform::ui::auditScreen())
    if (finding.kind == platform::ui::AuditKind::contrast) {
      ++contrast;
      ADD_FAILURE() << finding.view << ": " << finding.detail;
    }
  EXPECT_EQ(contrast, 0u);
}

// A user with muscle-and-fat readings: the list button's step offers Skip, and the run ends on
// the weight / muscle-and-fat selector's step, cut out around the selector, without Skip.
TEST_F(HistoryWeightExtendedScreenTest, TourOfAMuscleAndFatUserEndsOnTheSelectorWithoutSkip) {
  std::vector<Entry> list;
  for (int i = 0; i < 30; ++i)
    list.push_back({70.0 + (i % 5) * 0.4, 22.0 + (i % 3), 34.0});
  storeWeights(list);
  pair(kBodyCompositionScale);
  markTutorialSeen(false);
  openExtended();
  ASSERT_FALSE(screen_->isListMode());
  ASSERT_TRUE(screen_->isMuscleAndFatAvailable());
  ASSERT_FALSE(screen_->segmentControlContainer->isHidden()) << "the selector is offered";
  std::vector<Step> shown;
  for (int i = 0; i < 12 && screen_->currentTutorialOverlayItem && screen_->tutorialOverlayView;
       ++i) {
    const auto& overlay = *screen_->tutorialOverlayView;
    shown.push_back({screen_->currentTutorialOverlayItem->name, overlay.skipButton != nullptr});
    if (shown.back().name == vantaline::WeightHistoryTutorialManager::segmentStep) {
      const auto selector = screen_->segmentControl->convertRectTo(
          screen_->segmentControl->bounds(), app().window().get());
      const auto cut = overlay.visibleFrame;
      EXPECT_TRUE(cut.contains({selector.midX(), selector.midY()}))
          << "the cut-out is around the selector";
      for (const auto& finding : platform::ui::auditViews({screen_->segmentControl}))
        EXPECT_NE(finding.kind, platform::ui::AuditKind::contrast)
            << finding.view << ": " << finding.detail;
      picture(*app().window(), "WeightExtendedTourSegment");
    }
    screen_->didDismissOverlay();
    app().advance(1);
  }
  const std::vector<Step> expected = {
      {"TUTORIAL_OVERLAY_SHARE", true},
      {"TUTORIAL_OVERLAY_DATE_SLIDER", true},
      {"TUTORIAL_OVERLAY_UNDERSTAND_READING", true},
      {"TUTORIAL_OVERLAY_EDIT_GOAL", true},
      {"TUTORIAL_OVERLAY_LIST_BUTTON", true},
      {vantaline::WeightHistoryTutorialManager::segmentStep, false}};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(
      vantaline::WeightHistoryTutorialManager::segmentStep));
  EXPECT_TRUE(screen_->shouldAutorotate()) << "landscape allowed again after the last step";
}

// On a tablet a step on screen is placed again once the screen was laid out at a new size.
TEST_F(HistoryWeightExtendedScreenTest, ATabletPlacesTheShownStepAgainAfterATurn) {
  auto& main = platform::ui::Screen::main();
  const auto phone = main.profile();
  main.apply(*platform::ui::DeviceProfile::named("tablet"));
  storeTenWeeks();
  markTutorialSeen(false);
  openExtended();
  ASSERT_TRUE(screen_->currentTutorialOverlayItem && screen_->tutorialOverlayView);
  const std::string step = screen_->currentTutorialOverlayItem->name;
  const auto before = screen_->tutorialOverlayView;
  for (const auto& constraint : screen_->spaceConstraints)
    EXPECT_EQ(constraint->constant(), 0) << "the tablet's margin for the whole width";
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  app().advance(1);
  EXPECT_NE(screen_->tutorialOverlayView, before) << "the step is placed again";
  ASSERT_TRUE(screen_->currentTutorialOverlayItem);
  EXPECT_EQ(screen_->currentTutorialOverlayItem->name, step) << "the same step";
  EXPECT_FALSE(before->superview()) << "the old overlay left the window";
  const auto again = screen_->tutorialOverlayView;
  app().advance(1);
  EXPECT_EQ(screen_->tutorialOverlayView, again) << "once per size";
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().settle();
  main.apply(phone);
}

TEST_F(HistoryWeightExtendedScreenTest, TourInListModeOpensTheFirstRowsDeleteButton) {
  storeTenWeeks();
  openExtended();
  showList();
  markTutorialSeen(false);
  screen_->startTutorialOverlays();
  app().advance(1);
  std::vector<std::string> names;
  std::shared_ptr<vantaline::HistoryWeightExtendedTableCell> opened;
  for (int i = 0; i < 12 && screen_->currentTutorialOverlayItem; ++i) {
    names.push_back(screen_->currentTutorialOverlayItem->name);
    if (names.back() == "TUTORIAL_OVERLAY_DELETE_READING") {
      ASSERT_TRUE(screen_->cellIndexToShowOverlay);
      EXPECT_EQ(*screen_->cellIndexToShowOverlay, 0);
      opened = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
          screen_->tableView->cellForRow({0, 0}));
      ASSERT_TRUE(opened);
      EXPECT_TRUE((opened->swipeState() == platform::ui::SwipeState::showingRight))
          << "the row's delete button is shown";
      picture(*app().window(), "WeightExtendedTourDelete");
      // The red button stands as high as its row, the row's sync line included, and no higher.
      const auto* window = app().window().get();
      const auto rowRect = opened->convertRectTo(opened->bounds(), window);
      ASSERT_FALSE(opened->rightButtons().empty());
      for (const auto& button : opened->rightButtons()) {
        const auto drawn = button->convertRectTo(button->bounds(), window);
        EXPECT_DOUBLE_EQ(drawn.minY(), rowRect.minY());
        EXPECT_DOUBLE_EQ(drawn.maxY(), rowRect.maxY());
      }
    }
    screen_->didDismissOverlay();
    app().advance(1);
  }
  const std::vector<std::string> expected = {
      "TUTORIAL_OVERLAY_SHARE", "TUTORIAL_OVERLAY_UNDERSTAND_READING", "TUTORIAL_OVERLAY_EDIT_GOAL",
      "TUTORIAL_OVERLAY_CHART", "TUTORIAL_OVERLAY_DELETE_READING"};
  EXPECT_EQ(names, expected);
  ASSERT_TRUE(opened);
  EXPECT_FALSE((opened->swipeState() == platform::ui::SwipeState::showingRight))
      << "dismissing closes the row again";
}

TEST_F(HistoryWeightExtendedScreenTest, HelpShowsEveryStepAndStoresNothing) {
  storeTenWeeks();
  openExtended();
  ASSERT_FALSE(screen_->currentTutorialOverlayItem) << "every step was seen before";
  screen_->showTutorialOverlays(vantaline::TutorialFetchType::help);
  app().advance(1);
  markTutorialSeen(false);
  EXPECT_EQ(runTour().size(), 5u);
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {"TUTORIAL_OVERLAY_SHARE", "TUTORIAL_OVERLAY_LIST_BUTTON"})
    EXPECT_FALSE(defaults->boolForKey(key)) << key;
}

TEST_F(HistoryWeightExtendedScreenTest, GoalButtonOpensTheGoalsScreenAndTheGoalIsReadOnReturn) {
  storeTenWeeks();
  openExtended();
  EXPECT_TRUE(screen_->goalHeaderView->goalEditButton->isAdd());
  screen_->headerDidTapEditGoal();
  app().settle();
  auto shown = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      navigation_->presentedViewController());
  ASSERT_TRUE(shown && !shown->viewControllers().empty());
  auto goals =
      std::dynamic_pointer_cast<vantaline::GoalsViewController>(shown->viewControllers().front());
  ASSERT_TRUE(goals) << "the goals scene of the profile storyboard";
  EXPECT_EQ(goals->checkRepeatedView, "HistoryAddGoalScreen");
  EXPECT_EQ(screen_->checkRepeatedView, "HistoryAddGoalScreen");
  EXPECT_EQ(goals->viewType, vantaline::ViewType::profile);
  // The goals screen asks this screen to close it; once it is gone the goals are read again.
  auto delegate = goals->delegate.lock();
  ASSERT_EQ(std::dynamic_pointer_cast<HistoryWeightExtendedViewController>(delegate), screen_);
  storeGoal(68);
  delegate->dismissGoalsViewController();
  app().settle();
  EXPECT_FALSE(navigation_->presentedViewController()) << "the goals screen is gone";
  EXPECT_FALSE(screen_->goalHeaderView->goalEditButton->isAdd()) << "the new goal is read";
}

TEST_F(HistoryWeightExtendedScreenTest, CustomRangeIsStoredInMillisecondsAndLoaded) {
  storeTenWeeks();
  openExtended();
  const platform::Date start = platform::Date(static_cast<double>(kNow - 14 * kDay));
  const platform::Date end = platform::Date(static_cast<double>(kNow));
  // Without saved dates the panel opens empty and the range is left as it is.
  screen_->didTapCalendarButton();
  EXPECT_FALSE(screen_->customReadingsDateSelectionView->isHidden());
  EXPECT_FALSE(vantaline::savedDate("weightHistoryCustomReadingStartDate"));

  screen_->customReadingsDateSelectionView->didSetDates(start, end);
  settleRunLoop(app(), 1);
  EXPECT_TRUE(screen_->customReadingsDateSelectionView->isHidden());
  auto defaults = platform::UserDefaults::standard();
  EXPECT_EQ(defaults->integerForKey("weightHistoryCustomReadingStartDate"),
            (kNow - 14 * kDay) * 1000);
  EXPECT_EQ(defaults->integerForKey("weightHistoryCustomReadingEndDate"), kNow * 1000);
  EXPECT_EQ(defaults->integerForKey("weightHistoryCustomMonthEndDate"), kNow * 1000);
  auto& model = *screen_->viewModel;
  for (const auto& reading : model.readingsArr)
    EXPECT_GE(reading.startDate(), (kNow - 14 * kDay) * 1000) << "only the chosen range loads";
  EXPECT_FALSE(model.readingsArr.empty());

  // Opened again, the panel takes the saved range.
  model.readingStartDate = end;
  screen_->didTapCalendarButton();
  EXPECT_EQ(model.readingStartDate.timeIntervalSince1970, start.timeIntervalSince1970);
}

// The filter bar's height: 50 with the graph, 0 with the list, 95 once a custom range shows
// under its buttons; full screen takes the header and the bar away and gives them back.
TEST_F(HistoryWeightExtendedScreenTest, BarAndHeaderHeightsFollowModeRangeAndFullScreen) {
  storeTenWeeks();
  openExtended();
  auto& picker = *screen_->customDatePickerViewHeightConstraint;
  auto& header = *screen_->goalsViewHeightConstant;
  EXPECT_EQ(picker.constant(), 50);
  EXPECT_EQ(header.constant(), 90);
  const double graphTop = screen_->graphView->frame().minY();
  EXPECT_EQ(graphTop, 50 + 90) << "bar, header, then the graph";
  showList();
  EXPECT_EQ(picker.constant(), 0);
  EXPECT_EQ(screen_->tableView->frame().minY(), 90) << "the list starts under the header";
  screen_->goalHeaderView->actionChangeSelectionView(nullptr);
  app().settle();
  ASSERT_FALSE(screen_->isListMode());
  EXPECT_EQ(picker.constant(), 50);

  screen_->customReadingsDateSelectionView->didSetDates(
      platform::Date(static_cast<double>(kNow - 14 * kDay)),
      platform::Date(static_cast<double>(kNow)));
  settleRunLoop(app(), 1);
  EXPECT_EQ(picker.constant(), 95) << "portrait: the range in a second row";
  screen_->view()->layoutIfNeeded();
  EXPECT_EQ(screen_->graphView->frame().minY(), graphTop + 45);

  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(vantaline::notificationname::weightGraphExpand(), platform::Value(true));
  app().settle();
  EXPECT_EQ(header.constant(), 0);
  EXPECT_EQ(picker.constant(), 0);
  EXPECT_TRUE(screen_->goalHeaderView->isHidden());
  screen_->view()->layoutIfNeeded();
  EXPECT_EQ(screen_->graphView->frame().minY(), 0) << "the graph takes the whole screen";
  center.post(vantaline::notificationname::weightGraphExpand(), platform::Value(false));
  app().settle();
  EXPECT_EQ(header.constant(), 90);
  EXPECT_EQ(picker.constant(), 50);
  EXPECT_FALSE(screen_->goalHeaderView->isHidden());
  EXPECT_FALSE(screen_->customDateSelectionView->isHidden());
}

// Muscle and fat chosen in the list: back on the graph it is covered by its loading indicator,
// rebuilt 0.2 s later for the new values, and put where the list was.
// A change of the tab bar's tabs stops the shown screen following its notifications.
TEST_F(HistoryWeightExtendedScreenTest, ATabBarChangeStopsTheScreenFollowingItsNotifications) {
  storeTenWeeks();
  openExtended();
  auto& center = platform::NotificationCenter::defaultCenter();
  namespace names = vantaline::notificationname;
  const std::vector<std::string> followed = {
      names::updateHistoryWeightView(), names::weightGraphExpand(), names::weightSyncCompleted()};
  for (const auto& name : followed)
    ASSERT_TRUE(center.isObserving(screen_.get(), name)) << name;
  center.post(names::dashboardTabbarOptionChange());
  for (const auto& name : followed)
    EXPECT_FALSE(center.isObserving(screen_.get(), name)) << name;
  EXPECT_FALSE(center.isObserving(screen_.get(), names::dashboardTabbarOptionChange()));
}

TEST_F(HistoryWeightExtendedScreenTest, ASelectorChangeInTheListReloadsTheGraphOnReturn) {
  std::vector<Entry> list;
  for (int i = 0; i < 30; ++i)
    list.push_back({70.0 + (i % 5) * 0.4, 22.0 + (i % 3), 34.0});
  storeWeights(list);
  openExtended();
  showList();
  screen_->segmentControl->setSelectedIndex(2);
  screen_->changeSegmentedControlAction();
  auto& model = *screen_->viewModel;
  EXPECT_TRUE(model.graphLoading);
  EXPECT_TRUE(screen_->graphView->graphLoading);
  screen_->goalHeaderView->actionChangeSelectionView(nullptr);
  ASSERT_FALSE(screen_->isListMode());
  EXPECT_FALSE(model.graphLoading);
  EXPECT_TRUE(screen_->graphView->activityIndicator) << "the graph shows it is loading";
  EXPECT_FALSE(screen_->graphView->isUserInteractionEnabled());
  app().advance(1);
  EXPECT_FALSE(screen_->graphView->activityIndicator);
  EXPECT_TRUE(screen_->graphView->isUserInteractionEnabled());
  EXPECT_TRUE(screen_->graphView->graphViewType) << "the muscle-and-fat graph";
  picture(*app().window(), "WeightExtendedMuscleFatAfterList");
}

TEST_F(HistoryWeightExtendedScreenTest, BackToTheGraphKeepsTheListsTopReadingInView) {
  storeTenWeeks();
  openExtended();
  showList();
  auto& table = *screen_->tableView;
  table.scrollToRow({0, 12}, platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  const auto visible = table.indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  screen_->goalHeaderView->actionChangeSelectionView(nullptr);
  app().settle();
  ASSERT_FALSE(screen_->isListMode());
  auto& model = *screen_->viewModel;
  const size_t top = static_cast<size_t>(visible.front().row) + 1;
  ASSERT_LT(top, model.historyWeightReadings.size());
  const int index = model.dataSourceIndex(model.historyWeightReadings[top].measurementLocalDate());
  auto& chart = *screen_->graphView->chartView;
  EXPECT_LE(chart.lowestVisibleX(), index + 0.5);
  EXPECT_GE(chart.highestVisibleX(), index - 0.5) << "the list's top reading is in the graph";
}

// The list opens at the newest reading the graph shows; with the graph at its newest end, at the
// top.
TEST_F(HistoryWeightExtendedScreenTest, TheListOpensAtTheNewestReadingTheGraphShows) {
  storeTenWeeks();
  openExtended();
  auto& model = *screen_->viewModel;
  auto& chart = *screen_->graphView->chartView;
  chart.moveViewToX(model.dataSourceIndex(model.weightDataReadings[10].measurementLocalDate()));
  screen_->graphView->refreshVisibleRange(false);
  app().settle();
  const auto end = screen_->graphView->visibleEndTimestamp();
  ASSERT_TRUE(end);
  showList();
  ASSERT_TRUE(screen_->isListMode());
  const auto& rows = model.historyWeightReadings;
  const auto older = std::find_if(rows.begin(), rows.end(), [&](const vantaline::Weight& r) {
    return r.measurementLocalDate() < *end;
  });
  ASSERT_NE(older, rows.end());
  const int expected = static_cast<int>(older - rows.begin());
  ASSERT_GT(expected, 3) << "the graph was moved back by weeks";
  auto& table = *screen_->tableView;
  // The row stands at the top, under the list's column titles.
  const double titles = table.rectForRow({0, 0}).minY();
  EXPECT_NEAR(table.contentOffset().y, table.rectForRow({0, expected}).minY() - titles, 0.5);

  screen_->goalHeaderView->actionChangeSelectionView(nullptr);
  app().settle();
  screen_->graphView->reloadChart(true);
  app().settle();
  showList();
  EXPECT_NEAR(table.contentOffset().y, 0, 0.5) << "the graph at its newest end";
}

TEST_F(HistoryWeightExtendedScreenTest, NotesIconOpensTheEditorAndTheSavedNoteShows) {
  storeTenWeeks();
  openExtended();
  showList();
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
      screen_->cellForRowAt(*screen_->tableView, {0, 0}));
  ASSERT_TRUE(cell && cell->weightReading && cell->didPressNotesIcon);
  const int64_t chosen = cell->weightReading->startDate();
  cell->didPressNotesIcon(*cell->weightReading);
  app().settle();
  auto shown = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      screen_->presentedViewController());
  ASSERT_TRUE(shown && !shown->viewControllers().empty());
  auto editor = std::dynamic_pointer_cast<vantaline::HistoryAddNotesViewController>(
      shown->viewControllers().front());
  ASSERT_TRUE(editor && editor->weightReading);
  EXPECT_EQ(editor->currentTileIndex, 107);
  EXPECT_EQ(editor->weightReading->startDate(), chosen);
  ASSERT_TRUE(editor->textView);
  editor->textView->setText("after breakfast");
  editor->saveNotes();
  settleRunLoop(app(), 3);
  EXPECT_FALSE(screen_->presentedViewController());
  const auto& rows = screen_->viewModel->historyWeightReadings;
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().startDate(), chosen);
  EXPECT_EQ(rows.front().notes(), "after breakfast") << "the list reads the saved note";
}

// An open note stays with its reading when the rows move: a deletion above it, or another
// phone's newer reading brought by a sync, shows the same reading's note open, and no other.
TEST_F(HistoryWeightExtendedScreenTest, AnOpenNoteStaysWithItsReadingWhenTheRowsMove) {
  storeTenWeeks();
  const int64_t second = (kNow - 2 * kDay) * 1000;
  const int64_t third = (kNow - 3 * kDay) * 1000;
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (auto [start, note] : {std::pair{second, "after the run"}, {third, "before breakfast"}}) {
        auto reading = vantaline::WeightDataManager::shared().fetchReading(start, true, **database);
        ASSERT_TRUE(reading);
        reading->setNotes(note);
        (*database)->add(*reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  openExtended();
  showList();
  auto& model = *screen_->viewModel;
  ASSERT_EQ(model.historyWeightReadings.at(1).startDate(), second);
  // What the row of that reading shows: its note, or none.
  auto shownNote = [&](int64_t start) -> std::optional<std::string> {
    const auto& rows = model.historyWeightReadings;
    for (size_t row = 0; row < rows.size(); ++row)
      if (rows[row].startDate() == start) {
        auto cell = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
            screen_->cellForRowAt(*screen_->tableView, {0, static_cast<int>(row)}));
        if (!cell || !cell->weightReading || cell->weightReading->startDate() != start)
          return std::nullopt;
        return cell->noteLabel->text();
      }
    return std::nullopt;
  };
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
      screen_->cellForRowAt(*screen_->tableView, {0, 1}));
  ASSERT_TRUE(cell);
  cell->viewNoteButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  ASSERT_EQ(shownNote(second), "after the run");
  ASSERT_EQ(shownNote(third), "");

  // The newest reading deleted: the open note is still the one of two days ago.
  screen_->requestDeletion(model.historyWeightReadings.front());
  auto alert = std::make_shared<vantaline::CustomAlertView>();
  screen_->positiveButtonActionInView(*alert);
  settleRunLoop(app(), 3);
  ASSERT_EQ(model.historyWeightReadings.front().startDate(), second);
  EXPECT_EQ(shownNote(second), "after the run");
  EXPECT_EQ(shownNote(third), "") << "the next reading's note stays closed";

  // A newer reading from the other phone comes down above it.
  auto records = standIn_->records("vitals@example.com", "/v2/sync/weight");
  ASSERT_FALSE(records.empty());
  auto record = records.front();
  record.set("measurementDate", platform::Value((kNow - kHour) * 1000));
  record.set("notes", platform::Value(""));
  record.set("deleteFlag", platform::Value("0"));
  record.set("modifiedDate", platform::Value(static_cast<int64_t>((kNow + 600) * 1000)));
  standIn_->storeRecords("vitals@example.com", "/v2/sync/weight", {record});
  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::weight},
                                                            vantaline::HTTPMethod::get);
  settleRunLoop(app(), 10);
  ASSERT_EQ(model.historyWeightReadings.front().startDate(), (kNow - kHour) * 1000);
  EXPECT_EQ(shownNote(second), "after the run");
  EXPECT_EQ(shownNote(third), "");
}

// A phone turned to landscape shows the graph full screen (no navigation bar, header or filter
// bar) and leaves it back upright; the list does not turn, and turning the phone there changes
// nothing.
TEST_F(HistoryWeightExtendedScreenTest, APhoneTurnedToLandscapeShowsOnlyTheGraph) {
  using platform::ui::InterfaceOrientation;
  storeTenWeeks();
  openExtended();
  ASSERT_FALSE(screen_->isListMode());
  auto& picker = *screen_->customDatePickerViewHeightConstraint;
  auto& header = *screen_->goalsViewHeightConstant;
  app().rotate(InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_TRUE(screen_->goalHeaderView->isHidden());
  EXPECT_TRUE(screen_->customDateSelectionView->isHidden());
  EXPECT_EQ(header.constant(), 0);
  EXPECT_EQ(picker.constant(), 0);
  screen_->view()->layoutIfNeeded();
  EXPECT_EQ(screen_->graphView->frame().minY(), 0) << "the graph takes the whole screen";
  picture(*app().window(), "WeightExtendedLandscape");

  app().rotate(InterfaceOrientation::portrait);
  app().settle();
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  EXPECT_FALSE(screen_->goalHeaderView->isHidden());
  EXPECT_FALSE(screen_->customDateSelectionView->isHidden());
  EXPECT_EQ(header.constant(), 90);
  EXPECT_EQ(picker.constant(), 50);

  showList();
  app().rotate(InterfaceOrientation::landscapeRight);
  app().settle();
  EXPECT_FALSE(screen_->shouldAutorotate()) << "the list keeps portrait";
  EXPECT_FALSE(navigation_->isNavigationBarHidden()) << "the list does not turn";
  EXPECT_FALSE(screen_->goalHeaderView->isHidden());
  EXPECT_EQ(header.constant(), 90);
  EXPECT_EQ(picker.constant(), 0) << "the list keeps the filter bar away";
  app().rotate(InterfaceOrientation::portrait);
  app().settle();
}

// The list is held to portrait: it answers portrait only, and a phone in landscape when the list
// opens is turned back upright.
TEST_F(HistoryWeightExtendedScreenTest, TheListIsHeldToPortrait) {
  using platform::ui::InterfaceOrientation;
  storeTenWeeks();
  openExtended();
  EXPECT_EQ(screen_->supportedInterfaceOrientations(), platform::ui::InterfaceOrientationMask::all)
      << "the graph turns";
  app().rotate(InterfaceOrientation::landscapeLeft);
  app().settle();
  screen_->goalHeaderView->actionChangeSelectionView(nullptr);
  app().settle();
  ASSERT_TRUE(screen_->isListMode());
  EXPECT_EQ(screen_->supportedInterfaceOrientations(),
            platform::ui::InterfaceOrientationMask::portrait);
  EXPECT_EQ(platform::ui::Screen::main().orientation(), InterfaceOrientation::portrait);
  app().rotate(InterfaceOrientation::portrait);
  app().settle();
}

// The custom and six-month filters keep the period, the open custom-range panel and the
// analytics quiet, yet load the shown period again: the indicator ends with that load and the
// stored choice is the period shown. The weight bar's first button reads "Day".
TEST_F(HistoryWeightExtendedScreenTest, CustomAndSixMonthFiltersKeepThePeriodAndLoadAgain) {
  storeTenWeeks();
  openExtended();
  EXPECT_EQ(screen_->customDateSelectionView->allButton->currentTitle(),
            vantaline::localized("day_history_label"));
  EXPECT_NE(vantaline::localized("day_history_label"),
            vantaline::localized("ekg_filter_options_item_0_title"));
  screen_->customDateSelectionView->select(vantaline::DateSelectionType::weekly);
  settleRunLoop(app(), 1);
  auto& model = *screen_->viewModel;
  ASSERT_EQ(model.readingType, vantaline::ReadingFetchType::weekly);
  screen_->customReadingsDateSelectionView->setHidden(false);
  std::vector<std::string> actions;
  const auto savedAction = vantaline::analyticsEvents().action;
  vantaline::analyticsEvents().action = [&](const std::string& name, const std::string&) {
    actions.push_back(name);
  };
  auto defaults = platform::UserDefaults::standard();
  for (auto type :
       {vantaline::DateSelectionType::custom, vantaline::DateSelectionType::halfYearly}) {
    defaults->setInteger(5, HistoryWeightExtendedViewController::selectedGraphChoiceKey);
    const auto before = app().notificationsPosted();
    const auto posts = std::count(before.begin(), before.end(),
                                  vantaline::notificationname::updateHistoryWeightView());
    screen_->didChangeDateSelectionType(type);
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(model.readingType, vantaline::ReadingFetchType::weekly) << "the period stays";
    EXPECT_FALSE(screen_->customReadingsDateSelectionView->isHidden()) << "the panel stays";
    EXPECT_EQ(defaults->integerForKey(HistoryWeightExtendedViewController::selectedGraphChoiceKey),
              2);
    settleRunLoop(app(), 1);
    const auto after = app().notificationsPosted();
    EXPECT_EQ(std::count(after.begin(), after.end(),
                         vantaline::notificationname::updateHistoryWeightView()),
              posts + 1)
        << "the shown period is loaded again";
    EXPECT_FALSE(indicatorShown()) << "the load ends the indicator";
  }
  EXPECT_TRUE(actions.empty()) << "no filter event";
  vantaline::analyticsEvents().action = savedAction;
}

// Muscle and fat is offered by a paired scale that measures it, not by stored readings; the
// user's own muscle-and-fat switch turns it off.
TEST_F(HistoryWeightExtendedScreenTest, MuscleAndFatIsOfferedByAPairedScale) {
  std::vector<Entry> list;
  for (int i = 0; i < 10; ++i)
    list.push_back({70.0 + (i % 5) * 0.4, 22.0 + (i % 3), 34.0});
  storeWeights(list);
  openExtended();
  EXPECT_FALSE(screen_->isMuscleAndFatAvailable()) << "readings alone do not offer it";
  EXPECT_TRUE(screen_->segmentControlContainer->isHidden());
  EXPECT_EQ(screen_->segmentControlContainerHeightConstant->constant(), 0);

  pair(kBodyCompositionScale);
  screen_->viewWillAppear(false);
  EXPECT_TRUE(screen_->isMuscleAndFatAvailable());
  EXPECT_FALSE(screen_->segmentControlContainer->isHidden());
  EXPECT_EQ(screen_->segmentControlContainerHeightConstant->constant(), 55);

  auto& vitals = vantaline::VitalsFeatureManager::shared();
  vitals.appSettings.set(std::to_string(vantaline::VitalsFeatureManager::muscleFatTile),
                         platform::Value(false));
  EXPECT_FALSE(screen_->isMuscleAndFatAvailable()) << "switched off by the user";
  EXPECT_TRUE(vitals.anyPairedDeviceSupportsFeature(true)) << "unless the switch is ignored";
  vitals.appSettings = platform::Dictionary();
}

// On a tablet the weight / muscle-and-fat selector spans the page 20 points in from either edge,
// as on a phone, so it starts on the leading side in Arabic as in English.
TEST_F(HistoryWeightExtendedScreenTest, TheSelectorSpansATabletsPageEitherWay) {
  auto& main = platform::ui::Screen::main();
  const auto phone = main.profile();
  main.apply(*platform::ui::DeviceProfile::named("tablet"));
  std::vector<Entry> list;
  for (int i = 0; i < 10; ++i)
    list.push_back({70.0 + (i % 5) * 0.4, 22.0 + (i % 3), 34.0});
  storeWeights(list);
  pair(kBodyCompositionScale);
  for (bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    openExtended();
    ASSERT_FALSE(screen_->segmentControlContainer->isHidden());
    const double width = app().window()->bounds().size.width;
    const auto selector = screen_->segmentControl->convertRectTo(screen_->segmentControl->bounds(),
                                                                 app().window().get());
    EXPECT_DOUBLE_EQ(selector.minX(), 20);
    EXPECT_DOUBLE_EQ(selector.maxX(), width - 20);
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  main.apply(phone);
}

// The half-second refresh stops while a pushed screen covers the graph and runs again once the
// graph is back on screen, so scrolling still refits the graph.
TEST_F(HistoryWeightExtendedScreenTest, TheRefreshRunsAgainWhenTheGraphReturns) {
  storeTenWeeks();
  openExtended();
  auto& graph = *screen_->graphView;
  ASSERT_TRUE(graph.graphReloadingTime && graph.graphReloadingTime->isValid());
  auto first = graph.graphReloadingTime;
  navigation_->pushViewController(std::make_shared<vantaline::BaseViewController>(), false);
  app().advance(1);
  EXPECT_FALSE(graph.window());
  EXPECT_FALSE(first->isValid());
  navigation_->popViewController(false);
  app().advance(1);
  ASSERT_TRUE(graph.window());
  ASSERT_TRUE(graph.graphReloadingTime);
  EXPECT_TRUE(graph.graphReloadingTime->isValid()) << "the refresh runs again";
  // A scroll is picked up by the ticks: the window moved, then it is redrawn.
  graph.chartView->moveViewToX(0);
  app().advance(0.6);
  EXPECT_TRUE(graph.needUpdate);
  app().advance(0.6);
  EXPECT_FALSE(graph.needUpdate) << "redrawn once the window stopped moving";
}

// Every count of readings, in every period the screen offers, in every look: a user
// who drags the graph to its left end reaches the oldest reading, and the list scrolled to its
// end shows the same readings as the graph, newest first.
class HistoryWeightPagingTest : public HistoryWeightExtendedScreenTest,
                                public ::testing::WithParamInterface<std::tuple<const char*, int>> {
 protected:
  // Drags the graph to the right, towards older readings, until a drag loads nothing more.
  void dragGraphToItsOldestEnd() {
    EXPECT_TRUE(dragChartToItsOldestEnd(app(), screen_->graphView->chartView, 1000, 0.1,
                                        [&] { return screen_->viewModel->readingsArr.size(); }));
  }
  // Scrolls the list to its end, towards older readings, until that adds no row.
  void scrollListToItsEnd() {
    auto& table = *screen_->tableView;
    for (int i = 0; i < 400; ++i) {
      const int before = table.numberOfRowsInSection(0);
      if (before == 0)
        return;
      // A flick to the end of the rows (the scroll view takes no drag of its own here).
      table.layoutIfNeeded();
      const double end = table.contentSize().height - table.bounds().height();
      table.setContentOffset({0, std::max(end, 0.0) + 1});
      settleRunLoop(app(), 0.1);
      if (table.numberOfRowsInSection(0) == before)
        return;
    }
    ADD_FAILURE() << "the list kept growing";
  }
  // The start times of the stored readings, newest first.
  static std::vector<int64_t> storedStarts() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    std::vector<int64_t> starts;
    if (database)
      for (const auto& w : (*database)->objects<vantaline::Weight>().toVector())
        starts.push_back(w.startDate());
    std::sort(starts.rbegin(), starts.rend());
    return starts;
  }
};

TEST_P(HistoryWeightPagingTest, TheGraphReachesTheOldestReadingAndTheListShowsTheSame) {
  using RF = vantaline::ReadingFetchType;
  const int count = std::get<1>(GetParam());
  // Every third reading without body composition, from a body-composition scale's user.
  std::vector<Entry> list;
  for (int i = 0; i < count; ++i)
    list.push_back(i % 3 == 1 ? Entry{68.0 + (i % 9) * 0.5}
                              : Entry{68.0 + (i % 9) * 0.5, 20.0 + i % 5, 30.0 + i % 4});
  storeWeights(list);
  pair(kBodyCompositionScale);
  openExtended(std::get<0>(GetParam()));
  const auto all = storedStarts();
  ASSERT_EQ(all.size(), static_cast<size_t>(count));
  // The muscle-and-fat graph and its list hold the readings with body composition.
  std::vector<int64_t> withBodyComposition;
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    for (const auto& w : (*database)->objects<vantaline::Weight>().toVector())
      if (w.bodyFatPercentage() > 0 && w.skeletalMusclePercentage() > 0)
        withBodyComposition.push_back(w.startDate());
    std::sort(withBodyComposition.rbegin(), withBodyComposition.rend());
  }
  ASSERT_FALSE(screen_->segmentControlContainer->isHidden()) << "the selector is offered";
  // The starts of the readings the graph holds and of the list's rows, newest first.
  const auto graphedStarts = [&] {
    std::vector<int64_t> graphed;
    for (const auto& w : screen_->viewModel->readingsArr)
      graphed.push_back(w.startDate());
    std::sort(graphed.rbegin(), graphed.rend());
    return graphed;
  };
  const auto listRows = [&] {
    auto& table = *screen_->tableView;
    std::vector<int64_t> rows;
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(
          screen_->cellForRowAt(table, {0, row}));
      EXPECT_TRUE(cell);
      if (cell && cell->weightReading)
        rows.push_back(cell->weightReading->startDate());
    }
    return rows;
  };
  auto* bar = screen_->customDateSelectionView.get();
  const struct {
    RF type;
    std::shared_ptr<platform::ui::Button> button;
    int64_t periodSeconds;
  } periods[] = {{RF::all, bar->allButton, kHour},
                 {RF::weekly, bar->weeklyButton, 7 * kDay},
                 {RF::monthly, bar->monthlyButton, 31 * kDay},
                 {RF::yearly, bar->yearlyButton, 366 * kDay}};
  for (const int segment : {1, 2})
    for (const auto& period : periods) {
      SCOPED_TRACE(period.button->currentTitle() + (segment == 1 ? " weight" : " muscle and fat"));
      const auto& stored = segment == 1 ? all : withBodyComposition;
      // The selector is changed on the list side, where the walk of the last period ended.
      if (screen_->segmentControl->selectedSegmentIndex != segment) {
        ASSERT_TRUE(screen_->isListMode());
        ASSERT_TRUE(app().tap(screen_->segmentControl->buttons[static_cast<size_t>(segment - 1)]));
        settleRunLoop(app(), 1);
      }
      if (screen_->isListMode())
        screen_->goalHeaderView->actionChangeSelectionView(nullptr);
      ASSERT_TRUE(app().tap(period.button));
      settleRunLoop(app(), 1);
      auto& model = *screen_->viewModel;
      ASSERT_EQ(model.readingType, period.type);
      ASSERT_FALSE(screen_->isListMode());
      if (!stored.empty())
        dragGraphToItsOldestEnd();

      // The graph holds every reading, and its left end, now in view, draws the oldest one.
      EXPECT_EQ(graphedStarts(), stored);
      auto& chart = *screen_->graphView->chartView;
      const auto& entries = screen_->graphView->currentEntries();
      if (stored.empty()) {
        EXPECT_TRUE(entries.empty());
        EXPECT_FALSE(screen_->graphView->noReadingsView->isHidden());
      } else {
        ASSERT_FALSE(entries.empty());
        const auto& first = entries.front();
        EXPECT_GE(first->x, chart.lowestVisibleX() - 0.5) << "the oldest point is in view";
        EXPECT_LE(first->x, chart.highestVisibleX() + 0.5) << "the oldest point is in view";
        const auto* payload = first->dataList();
        ASSERT_TRUE(payload && payload->size() >= 3);
        const auto* drawn = std::any_cast<vantaline::Weight>(&(*payload)[2]);
        ASSERT_TRUE(drawn);
        EXPECT_GE(drawn->startDate(), stored.back());
        EXPECT_LT(drawn->startDate() - stored.back(), period.periodSeconds * 1000)
            << "the first point stands for the oldest reading's period";
      }

      // The list, scrolled to its end, shows the same readings, newest first.
      screen_->goalHeaderView->actionChangeSelectionView(nullptr);
      app().settle();
      ASSERT_TRUE(screen_->isListMode());
      scrollListToItsEnd();
      EXPECT_EQ(listRows(), stored);
    }

  // The list scrolled first, on the screen opened again on the list side where the walk ended:
  // each period's list pages on its own, and the graph then holds the same readings.
  openExtended(std::get<0>(GetParam()));
  ASSERT_TRUE(screen_->isListMode());
  bar = screen_->customDateSelectionView.get();
  for (const auto& period :
       {bar->allButton, bar->weeklyButton, bar->monthlyButton, bar->yearlyButton}) {
    SCOPED_TRACE(period->currentTitle() + " the list first");
    const auto& stored =
        screen_->segmentControl->selectedSegmentIndex == 1 ? all : withBodyComposition;
    if (screen_->isListMode())
      screen_->goalHeaderView->actionChangeSelectionView(nullptr);
    ASSERT_TRUE(app().tap(period));
    settleRunLoop(app(), 1);
    screen_->goalHeaderView->actionChangeSelectionView(nullptr);
    app().settle();
    ASSERT_TRUE(screen_->isListMode());
    scrollListToItsEnd();
    EXPECT_EQ(listRows(), stored);
    screen_->goalHeaderView->actionChangeSelectionView(nullptr);
    settleRunLoop(app(), 1);
    ASSERT_FALSE(screen_->isListMode());
    if (!stored.empty())
      dragGraphToItsOldestEnd();
    EXPECT_EQ(graphedStarts(), stored);
  }
}

// Around the page sizes of the day view (10), the week (50), the month (100) and the year (600),
// twice a page and one more, and a few thousand.
INSTANTIATE_TEST_SUITE_P(
    Counts,
    HistoryWeightPagingTest,
    ::testing::Combine(
        ::testing::Values("EXTENDED", "COMPRESSED", "STANDARD"),
        ::testing::
            Values(0, 1, 9, 10, 11, 21, 35, 50, 51, 99, 100, 101, 201, 599, 600, 601, 1201, 2000)));

}  // namespace
}  // namespace apptest::historyweightextendedscreentest
