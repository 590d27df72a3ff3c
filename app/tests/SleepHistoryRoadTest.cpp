// Two weeks of nights through the whole app as `vantaline` starts it: the composition root, the
// web-service stand-in on loopback holding the user's fourteen nights, the simulated radio and
// the virtual clock at Thursday 10 December 2026 noon in Tokyo. A US user (the region's sleep
// history is STANDARD) starts signed in, the nights come down, and the user taps the History tab
// and its sleep tile: the compact sleep history shows this week's bars against the goal and the
// nights by day, newest first; previous shows last week, a saved custom range applies at once, a
// night's row opens, its analysis opens in landscape and closes back to portrait, and the graph
// turns full screen. Pictures go to build/app/gallery/SleepHistory-*.png. No app service is
// installed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TabBarController.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/SleepNightSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"
#include "vitals/sleep/history/HistorySleepViewController.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistoryIndividualDayTableViewCell.h"
#include "vitals/sleep/history/SleepHistorySleepAnalysisGraphViewController.h"

namespace apptest::sleephistoryroadtest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::HistorySleepViewController;

constexpr const char* kEmail = "dreamer@example.org";
// 2026-12-10 12:00 in Tokyo, a Thursday; the week runs from Sunday 6 December.
constexpr double kNowSeconds = 1'796'871'600.0;
// 06:40 in Tokyo on 10 December 2026.
constexpr int64_t kThisMorningMs = 1'796'852'400'000;
constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kGoal = 420;

class SleepHistoryRoadTest : public ::testing::Test {
 protected:
  void SetUp() override { startOn("phone"); }
  void startOn(const std::string& deviceProfile) {
    standIn_.reset();
    harness_.reset();
    harness_.emplace(deviceProfile);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kNowSeconds));
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }

  // Night i of the fourteen ends i days before this morning at 06:40, after 7 h 5 min of sleep
  // plus 5 i minutes, its motion slots covering that sleep.
  static std::vector<Dictionary> cloudNights() {
    std::vector<Dictionary> nights;
    for (int64_t i = 0; i < 14; ++i)
      nights.push_back(sleeperNight(kThisMorningMs - i * kDayMs, 425 + 5 * i).toCloudRecord());
    return nights;
  }
  static size_t storedNights() {
    auto database = platform::db::Database::open();
    if (!database)
      return 0;
    (*database)->refresh();
    return (*database)->objects<vantaline::Sleep>().toVector().size();
  }

  void launchSignedInWithNightsInTheCloud() {
    signInAtStandIn(*standIn_, kEmail, "Dream#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setDateOfBirth("19800502");
    profile.setGender("female");
    storeRecord(profile);
    vantaline::UserGoals goals;
    goals.setEmailAddress(kEmail);
    goals.setSleepGoal(kGoal);
    storeRecord(goals);
    standIn_->storeRecords(kEmail, "/v2/sync/sleep", cloudNights());
    vantaline::launchApplication();
    settleRunLoop(app());
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 5);
    ASSERT_TRUE(runUntil([] { return storedNights() == 14; }, 600))
        << "the nights came down: " << storedNights();
  }

  // The History tab's sleep tile, tapped as a user taps them.
  std::shared_ptr<HistorySleepViewController> openSleepHistory() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs) << "the signed-in start ends on the main tab bar";
    if (!tabs)
      return nullptr;
    std::optional<size_t> historyTab;
    for (size_t i = 0; i < tabs->viewControllers().size(); ++i)
      if (tabs->viewControllers()[i]->tabBarItem().title ==
          vantaline::localized("menu_history_title"))
        historyTab = i;
    EXPECT_TRUE(historyTab);
    if (!historyTab)
      return nullptr;
    const auto& bar = tabs->tabBarView();
    const size_t shown = std::min(tabs->viewControllers().size(),
                                  platform::ui::TabBarController::maximumVisibleTabs);
    const double width = bar->bounds().size.width / static_cast<double>(shown);
    EXPECT_TRUE(app().tapAt(bar, {width * (static_cast<double>(*historyTab) + 0.5), 20}));
    settleRunLoop(app(), 2);
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->viewControllers()[*historyTab]);
    auto history = stack ? std::dynamic_pointer_cast<vantaline::HistoryViewController>(
                               stack->topViewController())
                         : nullptr;
    EXPECT_TRUE(history);
    if (!history)
      return nullptr;
    const auto& options = history->historyOptions;
    auto sleep = std::find_if(options.begin(), options.end(), [](const Dictionary& option) {
      return option.get("key") == Value("sleep");
    });
    EXPECT_NE(sleep, options.end()) << "the tab offers the sleep history";
    if (sleep == options.end())
      return nullptr;
    auto tile =
        history->historyCollectionView->cellForItem({0, static_cast<int>(sleep - options.begin())});
    if (!tile || !app().tap(tile))
      return nullptr;
    settleRunLoop(app(), 2);
    return std::dynamic_pointer_cast<HistorySleepViewController>(stack->topViewController());
  }

  static void gallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / ("SleepHistory-" + name + ".png")));
  }

  // The totals of the bars (set 0 over the goal, set 1 capped), by position.
  static std::vector<double> barTops(const HistorySleepViewController& screen) {
    std::vector<double> tops;
    auto data = screen.sleepGraphView->historyGraphView->barData();
    if (!data || data->dataSetCount() != 2)
      return tops;
    for (const auto& entry : data->dataSet(1)->entries()) {
      double top = entry->y;
      for (const auto& over : data->dataSet(0)->entries())
        if (over->x == entry->x)
          top = over->y;
      tops.push_back(top);
    }
    return tops;
  }

  // The bars drawn fill the chart, each of the `nights` with its bubble, the bubbles apart, their
  // texts whole and none under the expand button's picture.
  // The week's seven days in view, the nights' bars on the first `nights` of them.
  static void expectBarsAndBubbles(const HistorySleepViewController& screen, size_t nights) {
    auto& chart = *screen.sleepGraphView->historyGraphView;
    const auto drawn = drawnBarChart(chart, vantaline::colorFromHexString("#0A1F44", 1),
                                     platform::graphics::Color::whiteColor(), 6);
    std::vector<int> days(nights);
    std::iota(days.begin(), days.end(), 0);
    expectBarsOnSlots(chart, drawn, days, 7);
    expectBubblesApartAndWhole(drawn, nights);
    ASSERT_FALSE(screen.collapseButton->isHidden());
    screen.collapseButton->layoutIfNeeded();
    const auto& picture = *screen.collapseButton->imageView();
    const auto button = picture.convertRectTo(picture.bounds(), &chart);
    ASSERT_FALSE(button.isEmpty());
    for (const auto& bubble : drawn.bubbles)
      EXPECT_TRUE(bubble.intersection(button).isEmpty())
          << "a bubble at " << bubble.minX() << " under the button's picture at " << button.minX();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_F(SleepHistoryRoadTest, TheCloudsNightsShowInTheCompactSleepHistory) {
  launchSignedInWithNightsInTheCloud();
  auto screen = openSleepHistory();
  ASSERT_TRUE(screen) << "the US region's sleep tile opens the compact history";
  auto& model = *screen->sleepHistoryViewModel;

  // This week: Sunday 6 to Thursday 10 December, five nights, every one above the goal.
  EXPECT_EQ(screen->historyDateValueLabel->text(), "Dec 06 - Dec 12, 2026");
  apptest::expectPeriodCarets(*screen->caratsPreviousButton, *screen->caratsNextButton);
  EXPECT_EQ(barTops(*screen), (std::vector<double>{445, 440, 435, 430, 425}));
  auto& axis = *screen->sleepGraphView->historyGraphView->leftAxis();
  ASSERT_EQ(axis.limitLines().size(), 1u);
  EXPECT_EQ(axis.limitLines().front()->limit, kGoal) << "the goal line";
  EXPECT_FALSE(screen->editGoalButton->isAdd()) << "a goal is set: edit style";
  auto& table = *screen->readingsTableView;
  ASSERT_EQ(screen->numberOfSections(table), 1 + 5);
  EXPECT_EQ(model.sectionTitle(0), "Dec 10, 2026") << "newest first";
  EXPECT_EQ(model.sectionTitle(4), "Dec 06, 2026");
  EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 1);
  app().settle();
  gallery("WeekWithGoal");
  apptest::expectGoalLinkEndsOverExpandPicture(*screen->navigationController()->view(),
                                               *screen->editGoalButton, *screen->collapseButton);
  // Each night's bar on its day of the week; every night's bubble clear of the others.
  expectBarsAndBubbles(*screen, 5);
  // The week's chart holds each of its days, the 6th to the 12th, all in view, those without a
  // night as empty slots.
  const std::vector<std::string> weekDays{"Dec 06", "Dec 07", "Dec 08", "Dec 09",
                                          "Dec 10", "Dec 11", "Dec 12"};
  EXPECT_EQ(drawnXAxisLabels(*screen->sleepGraphView->historyGraphView), weekDays);
  {
    // The latest night's bar below the goal shows in its own colour, untinted by its marker.
    auto& graph = *screen->sleepGraphView;
    const auto point = graph.historyGraphView->pixelForValues(
        5, kGoal / 2.0, platform::charts::AxisDependency::left);
    auto image = platform::ui::snapshotImage(graph, 1);
    ASSERT_TRUE(image);
    const auto pixel = image->pixel(static_cast<int>(point.x), static_cast<int>(point.y));
    ASSERT_TRUE(pixel);
    EXPECT_EQ(*pixel, (platform::graphics::Pixel{0x7B, 0x70, 0xB1, 0xFF}));
  }

  // Previous: last week's seven nights; next again comes back and stays.
  ASSERT_TRUE(app().tap(screen->caratsPreviousButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(screen->historyDateValueLabel->text(), "Nov 29 - Dec 05, 2026");
  EXPECT_EQ(barTops(*screen).size(), 7u);
  expectBarsAndBubbles(*screen, 7);
  gallery("LastWeek");
  ASSERT_TRUE(app().tap(screen->caratsNextButton));
  ASSERT_TRUE(app().tap(screen->caratsNextButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(screen->historyDateValueLabel->text(), "Dec 06 - Dec 12, 2026");

  // A saved custom range applies at once: the calendar button instead of the carets.
  vantaline::Utilities::saveTimestamp(platform::Date(kThisMorningMs / 1000 - 3 * 86'400 - 3600),
                                      vantaline::SleepHistoryViewModel::customStartKey);
  vantaline::Utilities::saveTimestamp(platform::Date(kNowSeconds),
                                      vantaline::SleepHistoryViewModel::customEndKey);
  ASSERT_TRUE(app().tap(screen->dateSegmentControl->buttons[2]));
  settleRunLoop(app(), 1);
  EXPECT_EQ(model.readingFetchType, vantaline::ReadingFetchType::custom);
  EXPECT_TRUE(screen->customReadingsDateSetView->isHidden()) << "no picker";
  EXPECT_TRUE(screen->caratsPreviousButton->isHidden());
  EXPECT_FALSE(screen->customCalendarButton->isHidden());
  EXPECT_EQ(barTops(*screen).size(), 4u) << "the nights of the 7th to the 10th";

  // Back on the week, the newest night's row opens to 255 points.
  ASSERT_TRUE(app().tap(screen->dateSegmentControl->buttons[0]));
  settleRunLoop(app(), 1);
  ASSERT_EQ(barTops(*screen).size(), 5u);
  auto cell = std::dynamic_pointer_cast<vantaline::SleepHistoryIndividualDayTableViewCell>(
      table.cellForRow({1, 0}));
  ASSERT_TRUE(cell) << "the first night's row is shown";
  ASSERT_TRUE(app().tap(cell->iPhoneCollapseButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(screen->heightForRowAt(table, {1, 0}), 255);
  EXPECT_EQ(screen->heightForRowAt(table, {2, 0}), 95);
  table.scrollToRow({1, 0}, platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  cell = std::dynamic_pointer_cast<vantaline::SleepHistoryIndividualDayTableViewCell>(
      table.cellForRow({1, 0}));
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->dropDownView->isHidden());
  // 425 minutes in 5-minute slots: the phases add up to the night's total.
  const std::string min = vantaline::localized("def_min");
  EXPECT_EQ(cell->awakeTimeValueLabel->text(), "5" + vantaline::localized("def_hrs") + " 20" + min);
  EXPECT_EQ(cell->lowMovementValueLabel->text(),
            "1" + vantaline::localized("def_hr") + " 10" + min);
  EXPECT_EQ(cell->highMovementValueLabel->text(), "35" + min);
  EXPECT_EQ(cell->totalSleepTimeValueLabel->text(),
            vantaline::localized("overview_total_sleep_time") + ": 7" +
                vantaline::localized("def_hrs") + " 5" + vantaline::localized("def_min"));
  {
    // The open row's analysis link keeps clear of the next day's heading below it, a dashed line
    // ending the row between them as it ends a closed row.
    const auto* window = app().window().get();
    const auto drawn = [window](const platform::ui::Label& label) {
      return label.convertRectTo(label.drawnTextRect(), window);
    };
    auto link = cell->sleepAnalysisButton->titleLabel();
    auto nextDay = labelShowing(screen->readingsTableView, "Dec 09, 2026");
    ASSERT_TRUE(link && nextDay);
    const double linkBottom = drawn(*link).maxY(), headingTop = drawn(*nextDay).minY();
    EXPECT_GE(headingTop - linkBottom, 20) << "the link against the next day's heading";
    const bool lineBetween = std::any_of(
        cell->dashedGridLines.begin(), cell->dashedGridLines.end(), [&](const auto& line) {
          const double y = line->convertRectTo(line->bounds(), window).midY();
          return y > linkBottom && y < headingTop;
        });
    EXPECT_TRUE(lineBetween) << "no line ends the open row";

    // The big percentage says what it measures: the goal caption stands after it on its line,
    // whole inside the row.
    const auto& share = *cell->goalAchievedValuelabel;
    auto caption =
        labelShowing(cell->dropDownView, vantaline::localized("activity_goal_achieved_label"));
    ASSERT_TRUE(caption) << "nothing names " << share.text();
    EXPECT_FALSE(caption->isHidden());
    const auto number = drawn(share), words = drawn(*caption);
    EXPECT_GE(words.minX(), number.maxX() + 4) << "the caption against the percentage";
    const auto baseline = [window](const platform::ui::Label& label) {
      return label.convertPointTo({0, label.firstBaseline().value_or(-100)}, window).y;
    };
    EXPECT_NEAR(baseline(*caption), baseline(share), 1) << "the caption off the percentage's line";
    EXPECT_FALSE(caption->textIsCut());
    EXPECT_LE(words.maxX(), cell->convertRectTo(cell->bounds(), window).maxX())
        << "the caption runs out of the row";
  }
  gallery("OpenRow");

  // The row's analysis opens in landscape and closes back to portrait.
  ASSERT_TRUE(app().tap(cell->sleepAnalysisButton));
  settleRunLoop(app(), 2);
  EXPECT_TRUE(vantaline::isLandscapeOrientation(platform::ui::Screen::main().orientation()));
  auto analysis =
      std::dynamic_pointer_cast<vantaline::SleepHistorySleepAnalysisGraphViewController>(
          screen->navigationController()->presentedViewController());
  ASSERT_TRUE(analysis) << "the analysis is presented";
  EXPECT_EQ(analysis->totalSleepTimeValueLabel->text(),
            vantaline::localized("total_sleep_time_value_label") + " 7" +
                vantaline::localized("def_hrs") + " 5" + vantaline::localized("def_min"));
  gallery("Analysis");
  {
    // The chart opens on the night's first half, from its start; a finger drags it on to the
    // night's end, where the trace rises back to its stop level.
    auto& chart = *analysis->sleepGraphView->chartView;
    const auto& entries = analysis->sleepDataChartEntries;
    ASSERT_FALSE(entries.empty());
    const double lastX = entries.back().x;
    EXPECT_NEAR(chart.lowestVisibleX(), chart.xAxis()->axisMinimum(), 0.5);
    EXPECT_LT(chart.highestVisibleX(), lastX);
    const auto startTime =
        vantaline::sleepGraphTimeText(*analysis->sleepStartTime, analysis->timezone);
    EXPECT_EQ(drawnXAxisLabels(chart).front(), startTime);
    const auto content = chart.viewPortHandler()->contentRect();
    ASSERT_TRUE(app().drag(analysis->sleepGraphView->chartView, {content.midX(), content.midY()},
                           {-2 * content.width(), 0}, 8));
    EXPECT_NEAR(chart.highestVisibleX(), chart.xAxis()->axisMaximum(), 0.5);
    EXPECT_GE(chart.highestVisibleX(), lastX);
    EXPECT_EQ(entries.back().y, vantaline::SleepDetailsViewModel::startStopLevel);
    gallery("Analysis-NightsEnd");
    const auto labels = drawnXAxisLabels(chart);
    ASSERT_FALSE(labels.empty());
    EXPECT_NE(labels.front(), startTime) << "the night's start left the view";
  }
  ASSERT_TRUE(app().tap(analysis->closeButton));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(screen->navigationController()->presentedViewController());
  EXPECT_FALSE(vantaline::isLandscapeOrientation(platform::ui::Screen::main().orientation()));

  // The expand button turns the phone: the graph alone, the carets above it.
  table.scrollToRow({0, 0}, platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  ASSERT_TRUE(app().tap(screen->collapseButton));
  settleRunLoop(app(), 2);
  EXPECT_TRUE(vantaline::isLandscapeOrientation(platform::ui::Screen::main().orientation()));
  EXPECT_TRUE(screen->graphIsFullScreen);
  EXPECT_TRUE(screen->viewWithSleepTable->isHidden());
  EXPECT_FALSE(screen->caratsView->isHidden());
  gallery("LandscapeGraph");
  EXPECT_TRUE(apptest::showsImageNamed(*screen->collapseButton, "HistoryCollapse"))
      << "the way back";
  EXPECT_EQ(drawnXAxisLabels(*screen->sleepGraphView->historyGraphView), weekDays);
  ASSERT_TRUE(app().tap(screen->collapseButton));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(screen->graphIsFullScreen);
  EXPECT_FALSE(screen->viewWithSleepTable->isHidden());
}

TEST_F(SleepHistoryRoadTest, TheTabletPutsTheGraphBesideTheListInLandscape) {
  startOn("tablet");
  launchSignedInWithNightsInTheCloud();
  auto screen = openSleepHistory();
  ASSERT_TRUE(screen);
  EXPECT_EQ(barTops(*screen).size(), 5u);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  settleRunLoop(app(), 2);
  EXPECT_FALSE(screen->graphInTable);
  EXPECT_EQ(screen->graphContainerView->superview().get(),
            static_cast<platform::ui::View*>(screen->readingsStackView.get()))
      << "the graph left its row for the stack view";
  EXPECT_NEAR(screen->graphContainerView->frame().width(), 1024 * screen->ratioOfGraphAndTable, 1);
  auto& table = *screen->readingsTableView;
  EXPECT_EQ(screen->numberOfSections(table), 5) << "no graph row beside the list";
  EXPECT_EQ(screen->sleepHistoryViewModel->sectionTitle(0), "Dec 10, 2026");
  EXPECT_EQ(screen->heightForRowAt(table, {0, 0}), 100);
  gallery("TabletLandscape");
  expectBarsAndBubbles(*screen, 5);
  // Beside a list of the 6th to the 10th, the chart draws those nights in their week.
  EXPECT_EQ(drawnXAxisLabels(*screen->sleepGraphView->historyGraphView),
            (std::vector<std::string>{"Dec 06", "Dec 07", "Dec 08", "Dec 09", "Dec 10", "Dec 11",
                                      "Dec 12"}));
}

}  // namespace
}  // namespace apptest::sleephistoryroadtest
