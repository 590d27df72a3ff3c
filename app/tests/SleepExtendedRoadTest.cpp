// The extended sleep history through the whole app as `vantaline` starts it: the composition
// root, the web-service stand-in on loopback holding the user's nights, the simulated radio and
// the virtual clock at Thursday 10 December 2026 noon in Tokyo. A US user whose region shows sleep
// EXTENDED on the dashboard and in the history starts signed in, the nights come down, and the
// user taps the dashboard's sleep tile and the trend button of its full view. No app service is
// installed here. Pictures go to build/app/gallery/SleepExtended-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/GoalsViewController.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryWeightExtendedTableHeader.h"
#include "platform/charts/BarChartView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "reports/DailyReportViewController.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/SleepNightSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "vitals/activity/ActivityHistoryGraphs.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/dashboard/SleepDetailsExtendedView.h"
#include "vitals/sleep/dashboard/SleepDetailsView.h"
#include "vitals/sleep/history/HistorySleepExtendedReadingTableViewCell.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace apptest::sleepextendedroadtest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::HistorySleepExtendedViewController;
using vantaline::ReadingFetchType;
using Screen = std::shared_ptr<HistorySleepExtendedViewController>;

constexpr const char* kEmail = "sleeper@example.org";
// 2026-12-10 12:00 in Tokyo, a Thursday.
constexpr double kNowSeconds = 1'796'871'600.0;
// 06:40 in Tokyo on 10 December 2026.
constexpr int64_t kThisMorningMs = 1'796'852'400'000;
// Tokyo has no daylight saving time, so stepping back whole days of 24 hours keeps each night's
// end at 06:40.
constexpr int64_t kDayMs = 86'400'000;
// Lies inside the 400 to 455 minutes of the nights, so that the chart has bars on both sides of
// the goal: 420 itself does not count as above it, 425 does.
constexpr int64_t kGoal = 420;

class SleepExtendedRoadTest : public ::testing::Test {
 protected:
  // Each test starts as a phone; one that wants another device calls startOn() again before it
  // launches the app.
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
  // Takes down in the order of use: pop-ups, work still waiting, the app's delegate, then the
  // process-wide zone and resource folder, and last the server and the harness. Settings left
  // behind would reach the next test in the same process.
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    // The condition is never true, so the loop runs through its full 200 seconds. Work still
    // queued gets its turn while the server and the harness exist.
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  // Returns whether the condition came true within the time, as found before the final settle. The
  // settling happens in both cases, so layout is up to date even after a timeout.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }
  // The pictures go into a "gallery" folder beside the fixtures folder. create_directories is
  // content with a folder that already exists, so the first picture of a run may make it.
  static std::filesystem::path gallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    return folder / ("SleepExtended-" + name + ".png");
  }

  // Night i ends i days before this morning at 06:40 after 400 to 455 minutes of sleep in steps
  // of five (some above the goal, some below).
  static std::vector<Dictionary> cloudNights(int64_t count) {
    std::vector<Dictionary> nights;
    // Index 0 is the newest night. The lengths start again after twelve nights: i = 0 gives 400
    // minutes, i = 11 gives 455 and i = 12 gives 400 once more.
    for (int64_t i = 0; i < count; ++i)
      nights.push_back(
          sleeperNight(kThisMorningMs - i * kDayMs, 400 + 5 * (i % 12)).toCloudRecord());
    return nights;
  }
  // Opens the database anew for each count and refreshes it, so that nights written by the sync
  // since the last look are included. A database that does not open counts as 0 nights, which lets
  // the waiting loop in the launch go on instead of failing at once.
  static size_t storedNights() {
    auto database = platform::db::Database::open();
    if (!database)
      return 0;
    (*database)->refresh();
    return (*database)->objects<vantaline::Sleep>().toVector().size();
  }

  // The shipped US region with sleep EXTENDED on the dashboard and in the history, the user
  // signed in with a 420-minute goal and the nights in the cloud, the app started on the
  // dashboard once the nights came down.
  void launchWithNightsInTheCloud(int64_t count) {
    // The order of this method matters: the changed resources come before the region is loaded,
    // the record classes before the database opens, the profile and goals after it is open, and
    // the nights are on the server before the app starts, so that its first sync finds them.
    const auto folder = shippedResourcesWithRegion("sleep-extended", [](Dictionary& region) {
      // Works on a copy of the region's display settings and puts it back whole at the end, so the
      // settings it does not touch stay as shipped. The region must have this dictionary, since
      // the result is dereferenced unchecked.
      Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      for (const char* key : {"DASHBOARD_FEATURE", "HISTORY_FEATURE"}) {
        Dictionary features;
        // Keeps the other features of the section and replaces just SLEEP. A region without the
        // section gets a new one holding SLEEP alone.
        if (const auto* shipped = display.get(key).asDictionary())
          features = *shipped;
        features.set("SLEEP", Value("EXTENDED"));
        display.set(key, Value(features));
      }
      region.set("DISPLAY_CONFIGURATION", Value(display));
    });
    platform::Bundle::setResourceRoot(folder);
    signInAtStandIn(*standIn_, kEmail, "Slumber#Pass-11");
    // The call above makes the account known at the server; this one marks the same user as signed
    // in on the app's side. The app starts past its sign-in only with the second.
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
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
    // The nights are stored at the server and not in the local database, so they can reach the
    // history only through the app's own sync.
    standIn_->storeRecords(kEmail, "/v2/sync/sleep", cloudNights(count));
    vantaline::launchApplication();
    settleRunLoop(app());
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 5);
    // Waits for the exact number, at most 600 seconds of the run loop. Opening the history earlier
    // could show a part of the nights and make the counts in the tests depend on timing.
    ASSERT_TRUE(runUntil([&] { return storedNights() == static_cast<size_t>(count); }, 600))
        << "the nights came down: " << storedNights();
  }

  // The dashboard's sleep tile, then the trend button at the end of its full view.
  Screen openFromTheTrendButton() {
    // Starts from a fresh dashboard each time, so it works after goBack() and also when the test
    // was left on another screen. It returns a value, so it cannot use ASSERT: a failed step is
    // recorded with EXPECT and answered with null, and the callers stop on their
    // ASSERT_TRUE(screen).
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 5);
    // The day's report comes first; the user closes it.
    if (auto report =
            std::dynamic_pointer_cast<vantaline::DailyReportViewController>(appTopScreen())) {
      EXPECT_TRUE(app().tap(report->gotItButton));
      settleRunLoop(app(), 2);
    }
    auto dashboard = tapDashboardTile(app(), vantaline::DashboardViewController::sleepTile);
    EXPECT_TRUE(dashboard && dashboard->sleepDetailsDashboardView);
    if (!dashboard || !dashboard->sleepDetailsDashboardView)
      return nullptr;
    settleRunLoop(app(), 2);
    // The cast succeeds only for the extended view, so it also proves that the region's "EXTENDED"
    // setting reached the dashboard.
    auto full = std::dynamic_pointer_cast<vantaline::SleepDetailsExtendedView>(
        dashboard->sleepDetailsDashboardView->sleepView);
    EXPECT_TRUE(full) << "the region's full sleep view";
    if (!full)
      return nullptr;
    auto& scroll = *full->contentScrollView;
    // The largest offset is the content height less the visible height: 1000 of content in a
    // window of 600 scrolls by 400. Content shorter than the window would give a negative number,
    // which max() turns into 0.
    scroll.setContentOffset(
        {0, std::max(0.0, scroll.contentSize().height - scroll.bounds().height())}, false);
    // The scrolled position has to be laid out before the tap, because the button is tapped where
    // it stands on the screen.
    app().settle();
    const auto tapped = app().tap(full->seeYourTrendButton);
    // The text after << is evaluated only when the check fails, so error() is not asked for after
    // a successful tap.
    EXPECT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app(), 3);
    auto screen = std::dynamic_pointer_cast<HistorySleepExtendedViewController>(appTopScreen());
    EXPECT_TRUE(screen) << "the trend button opens the extended sleep history";
    return screen;
  }
  void goBack(const Screen& screen) {
    // A null screen stops here, so a failed opening ends as a test failure and not as a crash in
    // backAction().
    ASSERT_TRUE(screen && screen->navigationController());
    screen->backAction();
    settleRunLoop(app(), 2);
  }
  // The list dragged past its end, as a finger does.
  void scrollListToItsEnd(const Screen& screen) {
    auto& table = *screen->readingsTableView;
    // The 20 points beyond the last offset make sure that the end of the list is in view, which is
    // what asks for the next page. With content shorter than the table the offset is just 20.
    table.setContentOffset(
        {0, std::max(0.0, table.contentSize().height - table.bounds().height()) + 20}, false);
    app().settle();
  }

  // Optional, so that startOn() can destroy the harness and build another in the same place for a
  // different device.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_F(SleepExtendedRoadTest, AllNightsOpenOnTheLatestBarAndTheListPagesToItsEnd) {
  launchWithNightsInTheCloud(120);
  auto screen = openFromTheTrendButton();
  ASSERT_TRUE(screen);
  // No filter has been chosen yet, so the history opens on all nights. The reading list knows the
  // 120 nights at once, while dataEntries holds just the page loaded so far.
  auto& model = *screen->sleepHistoryViewModel;
  EXPECT_EQ(model.readingFetchType, ReadingFetchType::all);
  EXPECT_EQ(model.sleepReadingsList.size(), 120u);
  EXPECT_EQ(model.dataEntries.size(), 50u) << "the newest page";
  // The filter bar is 50 high while there is no period to show. The weekly and custom tests expect
  // 95, with the period's text on it.
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 50);
  EXPECT_EQ(screen->sleepHeaderViewHeightConstraint->constant(), 60);
  EXPECT_TRUE(app().isShowingText(vantaline::localized("sleep_history_title")));
  // The latest night's bar stands at the right edge of the chart.
  auto& chart = *screen->sleepGraphView->historyGraphView;
  // The right edge of the view has to reach the end of the axis, give or take 1. The lower bound
  // beyond 40 shows that the chart is zoomed to its newest end and does not squeeze the 50 entries
  // into view.
  EXPECT_NEAR(chart.highestVisibleX(), chart.xAxis()->axisMaximum(), 1);
  EXPECT_GT(chart.lowestVisibleX(), 40);
  EXPECT_FALSE(screen->graphViewBottomTextLabel->isHidden());
  EXPECT_TRUE(app().isShowingText(vantaline::localized("tutorial_overlay_sleep_tap_bar_message")));
  EXPECT_EQ(screen->sleepHeaderView->goalLabel->text(),
            vantaline::localized("def_goal") + " " +
                model.singleSleepViewModels.front()->userGoalTimeLimitLineText);
  EXPECT_FALSE(screen->sleepHeaderView->goalEditButton->isAdd()) << "the 420-minute goal";
  ASSERT_TRUE(platform::ui::snapshot(gallery("chart")));
  // Every bar in view carries its night's date and sleep, whole and clear of its neighbours'.
  {
    // Takes the chart's own marker, the object that draws the box for each highlighted bar; it is
    // used again at the end of this block to measure the texts.
    auto marker =
        std::dynamic_pointer_cast<vantaline::ExtendedActivityGraphToolTipView>(chart.marker());
    ASSERT_TRUE(marker && marker->markerlabel);
    auto drawn = drawnBarChart(chart, platform::graphics::Color::whiteColor(),
                               vantaline::colorFromHexString("#0A1F44", 1), 0);
    // Keeps the texts with ", 20" in them, the middle of a date such as "Dec 09, 2026". Axis
    // labels and other texts in the drawing would otherwise be counted as boxes.
    std::erase_if(drawn.texts,
                  [](const auto& text) { return text.text.find(", 20") == std::string::npos; });
    // With fewer than three bars in view there would be hardly any neighbours to collide with, and
    // the check for overlaps would say little.
    ASSERT_GE(drawn.bars.size(), 3u);
    expectBubblesApartAndWhole(drawn, drawn.bars.size());
    // The sleep graph shows the marker's dot, one under each box.
    {
      // Draws the chart a second time into a context that records its operations, so the dots can
      // be counted by their fill colour without reading pixels.
      platform::graphics::RecordingContext ink(chart.bounds().size);
      chart.draw(ink, chart.bounds());
      const auto dot = vantaline::colorFromHexString("#AFCD54", 1);
      const auto& fills = ink.operations(platform::graphics::OperationKind::fill);
      EXPECT_EQ(std::count_if(fills.begin(), fills.end(),
                              [&](const auto& fill) {
                                // A fill clipped away completely has empty visible bounds. It
                                // belongs to a bar out of view and must not be counted, or there
                                // would be more dots than boxes.
                                return fill.color == dot && !fill.visibleBounds.isEmpty();
                              }),
                static_cast<std::ptrdiff_t>(drawn.bubbles.size()));
    }
    // The one marker is filled for each highlight in turn. The new text has to be laid out before
    // textIsCut() is asked, else the answer would belong to the previous bar's size.
    for (const auto& highlight : chart.highlighted()) {
      marker->refreshContent(chart.data()->entryForHighlight(highlight), highlight);
      marker->layoutIfNeeded();
      EXPECT_FALSE(marker->markerlabel->textIsCut()) << marker->markerlabel->text();
    }
  }

  // The list: newest first; its end in view loads a page at a time, then nothing.
  ASSERT_TRUE(app().tap(screen->sleepHeaderView->selectionViewButton));
  settleRunLoop(app(), 1);
  ASSERT_FALSE(screen->readingsTableView->isHidden());
  EXPECT_EQ(screen->readingsTableView->numberOfRowsInSection(0), 50);
  // Pages hold 50 nights: 50 + 50 = 100, then the 20 that are left make 120. The third round finds
  // nothing more and must neither add rows nor repeat some.
  for (size_t expected : {100u, 120u, 120u}) {
    scrollListToItsEnd(screen);
    EXPECT_EQ(model.dataEntries.size(), expected);
    // The rows' models have to grow in step with the entries, since the list shows one row for
    // each.
    EXPECT_EQ(model.singleSleepListViewModels.size(), expected);
  }
  EXPECT_EQ(screen->sleepGraphView->sleepEntries().size(), 50u)
      << "the chart is not rebuilt by the list";
  // A row opened shows its drop-down; the list puts the newest night first.
  screen->readingsTableView->scrollToRow({0, 0}, platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  auto first = std::dynamic_pointer_cast<vantaline::HistorySleepExtendedReadingTableViewCell>(
      screen->readingsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->viewModel, model.singleSleepListViewModels.front());
  ASSERT_TRUE(app().tap(first->collapseButton));
  app().settle();
  EXPECT_TRUE(model.singleSleepListViewModels.front()->isCollapseOpen);
  EXPECT_EQ(screen->readingsTableView->rectForRow({0, 0}).height(),
            vantaline::HistorySleepExtendedReadingTableViewCell::rowHeight(true));
  // The cell is asked for again by its position, because a table may put another cell on a row
  // when it reloads; `first` might no longer be the one shown.
  auto opened = std::dynamic_pointer_cast<vantaline::HistorySleepExtendedReadingTableViewCell>(
      screen->readingsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opened->dropDownView->isHidden());
  // The list's column titles above the rows.
  screen->readingsTableView->setContentOffset({0, 0}, false);
  app().settle();
  EXPECT_TRUE(app().isShowingText(vantaline::localized("sleep_start_label")));
  EXPECT_TRUE(app().isShowingText(vantaline::localized("sleep_end_label")));
  ASSERT_TRUE(platform::ui::snapshot(gallery("list-open-row")));
  // Each night's start and end times stand under their headings.
  opened = std::dynamic_pointer_cast<vantaline::HistorySleepExtendedReadingTableViewCell>(
      screen->readingsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(opened);
  // Converting with a null target gives window coordinates, the common ground for labels that sit
  // in the header and in a cell.
  const auto inWindow = [](const platform::ui::View& v) {
    return v.convertRectTo(v.bounds(), nullptr);
  };
  // Finds a heading by its text, walking the table's views with a list of views still to visit
  // instead of recursion. A label that is hidden itself is passed over; no match gives an empty
  // result, which fails the test with the key's name.
  const auto heading = [&](const std::string& key) -> std::optional<platform::ui::Rect> {
    std::vector<std::shared_ptr<platform::ui::View>> pending{screen->readingsTableView};
    while (!pending.empty()) {
      auto view = pending.back();
      pending.pop_back();
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
          label && !label->isHidden() && label->text() == vantaline::localized(key))
        return inWindow(*label);
      for (const auto& sub : view->subviews())
        pending.push_back(sub);
    }
    return std::nullopt;
  };
  // Plain pointers to the cell's labels; they stay valid because `opened` keeps the cell alive to
  // the end of the test.
  const std::pair<const char*, std::pair<platform::ui::Label*, platform::ui::Label*>> columns[] = {
      {"sleep_start_label",
       {opened->sleepStartTimeLabel.get(), opened->sleepStartTimeFormatLabel.get()}},
      {"sleep_end_label",
       {opened->sleepEndTimeLabel.get(), opened->sleepEndTimeFormatLabel.get()}}};
  for (const auto& [key, labels] : columns) {
    const auto title = heading(key);
    ASSERT_TRUE(title) << key;
    const auto time = inWindow(*labels.first);
    const auto marker = inWindow(*labels.second);
    // The time and its marker are two labels, so the centre is taken over both, from the left edge
    // of the time to the right edge of the marker: 100 to 160 has its centre at 130. It may be up
    // to 6 points off the title's.
    EXPECT_NEAR((time.minX() + marker.maxX()) / 2, title->midX(), 6) << key;
  }
  EXPECT_LE(inWindow(*opened->sleepStartTimeFormatLabel).maxX(),
            inWindow(*opened->sleepEndTimeLabel).minX())
      << "the start stays clear of the end";
  // The Date title's text starts where the nights' dates do.
  auto header = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableHeader>(
      screen->readingsTableView->headerViewForSection(0));
  ASSERT_TRUE(header);
  // Measures where the letters stand and not the label's frame, since two labels with equal frames
  // can still start their texts at different places.
  const auto drawnText = [](const platform::ui::Label& label) {
    return label.convertRectTo(label.drawnTextRect(), nullptr);
  };
  EXPECT_NEAR(drawnText(*header->timeLabel).minX(), drawnText(*opened->sleepDateValueLabel).minX(),
              1.5);
  // The night lasts as long as it slept: "12:00 AM" to "6:40 AM", 6 h 40 min.
  EXPECT_EQ(opened->sleepStartTimeLabel->text() + " " + opened->sleepStartTimeFormatLabel->text(),
            "12:00 AM");
  EXPECT_EQ(opened->sleepEndTimeLabel->text() + " " + opened->sleepEndTimeFormatLabel->text(),
            "6:40 AM");
  EXPECT_NE(opened->totalSleepTimeLabel->text().find("6h 40min"), std::string::npos)
      << opened->totalSleepTimeLabel->text();
}

TEST_F(SleepExtendedRoadTest, WeeklyAndACustomRangeAreChosenAgainAtTheNextOpening) {
  launchWithNightsInTheCloud(30);
  auto defaults = platform::UserDefaults::standard();
  auto screen = openFromTheTrendButton();
  ASSERT_TRUE(screen);
  // Opening the history must not store a choice by itself; otherwise the later check of the stored
  // number could pass without the tap.
  EXPECT_TRUE(
      defaults->objectForKey(HistorySleepExtendedViewController::selectedGraphChoiceKey).isAbsent())
      << "nothing stored before a filter is chosen";

  ASSERT_TRUE(app().tap(screen->customDateSelectionView->weeklyButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(screen->sleepHistoryViewModel->readingFetchType, ReadingFetchType::weekly);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
  // The choice is kept in the user defaults as a number, 2 for weekly and 4 for custom further
  // down. The next opening reads it back, so these values have to stay as they are for choices
  // already saved.
  EXPECT_EQ(defaults->integerForKey(HistorySleepExtendedViewController::selectedGraphChoiceKey), 2);
  // Sunday 6 to Thursday 10 December: five nights.
  EXPECT_EQ(screen->sleepHistoryViewModel->dataEntries.size(), 5u);
  goBack(screen);
  // The variable now holds the newly opened screen, so the checks that follow see what was
  // restored from the defaults and not what the old screen remembered.
  screen = openFromTheTrendButton();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->sleepHistoryViewModel->readingFetchType, ReadingFetchType::weekly);
  EXPECT_EQ(screen->customDateSelectionView->dateSelectionType,
            vantaline::DateSelectionType::weekly);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);

  // Custom without a saved range opens the entry, the bar at its plain height.
  ASSERT_TRUE(app().tap(screen->customDateSelectionView->customButton));
  settleRunLoop(app(), 1);
  auto& entry = *screen->customReadingsDateSelectionView;
  EXPECT_FALSE(entry.isHidden());
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 50);
  // 1 to 5 December entered and set: the range on the bar, kept and loaded.
  const platform::Date start(kNowSeconds - 9 * 86'400.0);
  // Counted back from noon on the 10th: nine days give the 1st, five days the 5th, both at noon.
  const platform::Date end(kNowSeconds - 5 * 86'400.0);
  entry.setDateRange(start, end);
  ASSERT_TRUE(app().tap(entry.setButton));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(entry.isHidden());
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
  EXPECT_FALSE(screen->customDateSelectionView->customDateRangeView->isHidden());
  EXPECT_FALSE(screen->customDateSelectionView->customDateRangeLabel->text().empty());
  EXPECT_TRUE(defaults->objectForKey(vantaline::SleepHistoryViewModel::customStartKey).isPresent());
  EXPECT_TRUE(defaults->objectForKey(vantaline::SleepHistoryViewModel::customEndKey).isPresent());
  ASSERT_TRUE(screen->customReadingStartDate && screen->customReadingEndDate);
  // The text and the number of nights are noted now and compared after the next opening, so the
  // test does not depend on how a range is written or where its days are cut.
  const auto shownRange = screen->customDateSelectionView->customDateRangeLabel->text();
  const auto loaded = screen->sleepHistoryViewModel->dataEntries.size();
  // Five nights end on 1 to 5 December. Cut at noon exactly, the night ending at 06:40 on the 1st
  // would fall out and leave four; counted by whole days there are five. The bounds accept both,
  // and one more.
  EXPECT_GE(loaded, 4u);
  EXPECT_LE(loaded, 6u);
  EXPECT_EQ(defaults->integerForKey(HistorySleepExtendedViewController::selectedGraphChoiceKey), 4);

  goBack(screen);
  screen = openFromTheTrendButton();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->sleepHistoryViewModel->readingFetchType, ReadingFetchType::custom);
  EXPECT_TRUE(screen->customReadingsDateSelectionView->isHidden()) << "applied, not asked again";
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
  EXPECT_EQ(screen->customDateSelectionView->customDateRangeLabel->text(), shownRange);
  EXPECT_EQ(screen->sleepHistoryViewModel->dataEntries.size(), loaded);
}

// Custom tapped and its range entry cancelled: the week chosen before stays chosen, shown and
// kept for the next opening.
TEST_F(SleepExtendedRoadTest, CancellingTheCustomRangeEntryKeepsTheWeek) {
  launchWithNightsInTheCloud(30);
  auto defaults = platform::UserDefaults::standard();
  auto screen = openFromTheTrendButton();
  ASSERT_TRUE(screen);
  // References into the screen opened first. After the second opening the checks go through
  // `screen` again, since these two belong to the old one.
  auto& bar = *screen->customDateSelectionView;
  auto& model = *screen->sleepHistoryViewModel;
  ASSERT_TRUE(app().tap(bar.weeklyButton));
  settleRunLoop(app(), 1);
  // The week's text, its start and end and its nights are copied before custom is tapped, so a
  // change made by the entry would show as a difference.
  const auto week = bar.selectedDateStringInFilter;
  const auto start = model.readingStartDate, end = model.readingEndDate;
  // Collects the end time of each loaded night. Comparing these finds a different set of five
  // nights, which a comparison of the counts would miss.
  const auto nights = [&] {
    std::vector<int64_t> ends;
    for (const auto& night : model.dataEntries)
      ends.push_back(night.endDate());
    return ends;
  };
  const auto shown = nights();
  ASSERT_EQ(shown.size(), 5u);

  ASSERT_TRUE(app().tap(bar.customButton));
  settleRunLoop(app(), 1);
  auto& entry = *screen->customReadingsDateSelectionView;
  // The entry has to be really open before it is cancelled; otherwise the checks below would hold
  // without a cancellation having taken place.
  ASSERT_FALSE(entry.isHidden());
  ASSERT_TRUE(app().tap(entry.cancelButton));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(entry.isHidden());
  EXPECT_EQ(bar.dateSelectionType, vantaline::DateSelectionType::weekly);
  EXPECT_EQ(bar.selectedDateStringInFilter, week);
  EXPECT_EQ(model.readingFetchType, ReadingFetchType::weekly);
  EXPECT_EQ(model.readingStartDate, start);
  EXPECT_EQ(model.readingEndDate, end);
  EXPECT_EQ(nights(), shown);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
  // Opening the entry must not leave custom stored. With a 4 here, the next opening would start on
  // custom although no range was ever set.
  EXPECT_EQ(defaults->integerForKey(HistorySleepExtendedViewController::selectedGraphChoiceKey), 2);
  goBack(screen);
  screen = openFromTheTrendButton();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->customDateSelectionView->dateSelectionType,
            vantaline::DateSelectionType::weekly);
  EXPECT_TRUE(screen->customReadingsDateSelectionView->isHidden());
}

TEST_F(SleepExtendedRoadTest, TheGoalButtonOpensTheGoalsAndTheirCloseRebuildsTheChart) {
  launchWithNightsInTheCloud(10);
  auto screen = openFromTheTrendButton();
  ASSERT_TRUE(screen);
  auto& model = *screen->sleepHistoryViewModel;
  // Data set 0 holds the nights above the goal. The lambda goes through the model at each call, so
  // after the goals close it counts the rebuilt chart data and not the old ones.
  const auto aboveGoal = [&] { return model.barChartDataEntries->dataSet(0)->entryCount(); };
  // Nights of 400 to 445 minutes against 420: 425 to 445 above the goal.
  EXPECT_EQ(aboveGoal(), 5u);
  ASSERT_TRUE(app().tap(screen->sleepHeaderView->goalEditButton));
  settleRunLoop(app(), 2);
  // The goals are presented over the history and not pushed onto its navigation, so the history
  // stays the opener and is still there when they close.
  auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      screen->navigationController()->presentedViewController());
  ASSERT_TRUE(presented) << "the goals scene in its own navigation";
  auto goals =
      std::dynamic_pointer_cast<vantaline::GoalsViewController>(presented->topViewController());
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->viewType, vantaline::ViewType::edit);
  // The opener and the goals scene carry the same mark, so both ends agree on which screen the
  // goals were opened from.
  EXPECT_EQ(screen->checkRepeatedView, HistorySleepExtendedViewController::goalsScreenMark);
  EXPECT_EQ(goals->checkRepeatedView, HistorySleepExtendedViewController::goalsScreenMark);

  // The goal lowered to 405 minutes meanwhile; the goals close.
  vantaline::UserGoals lowered;
  lowered.setEmailAddress(kEmail);
  lowered.setSleepGoal(405);
  // Stored directly while the goals scene is open, with nothing entered in the scene itself. The
  // new bars can therefore come only from the history reading the goal again when the scene
  // closes.
  storeRecord(lowered);
  // The goals scene's Cancel closes it through its opener.
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_cancel")));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(screen->navigationController()->presentedViewController());
  // With the limit at 405, the nights of 410, 415 and 420 minutes join the five from before: 5 + 3
  // = 8.
  EXPECT_EQ(aboveGoal(), 8u) << "410 to 445 minutes now stand above the goal";
}

TEST_F(SleepExtendedRoadTest, ShareOpensTheReportOptionsForACloudUserElseTheShareReport) {
  launchWithNightsInTheCloud(10);
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  // The feature manager hands out the shared object the app itself asks, so the flags set on it in
  // the loop below decide where the share button leads.
  ASSERT_TRUE(cloud);
  struct Case {
    bool cloud;
    bool weekly;
  };
  // The app is launched once and the history opened anew for each case. The two cloud cases differ
  // in the period handed over, all nights or the week; the last one leads to the other screen.
  for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(::testing::Message() << "cloud " << c.cloud << " weekly " << c.weekly);
    // Both flags change together: the region has to offer the cloud and the user's profile has to
    // be a cloud one for the report options to appear.
    cloud->isRegionCloudCapable = c.cloud;
    cloud->cloudUserFromProfile = c.cloud;
    auto screen = openFromTheTrendButton();
    ASSERT_TRUE(screen);
    if (c.weekly) {
      ASSERT_TRUE(app().tap(screen->customDateSelectionView->weeklyButton));
      settleRunLoop(app(), 1);
    }
    const auto& model = *screen->sleepHistoryViewModel;
    // With all nights shown there is no start to hand over, so the options are expected to get
    // none. For the week it is the model's own start, copied before the share button leaves the
    // screen.
    const std::optional<platform::Date> start =
        c.weekly ? std::optional<platform::Date>(model.readingStartDate) : std::nullopt;
    ASSERT_TRUE(tapAppBarButton(app(), vantaline::localized("def_menu_share")));
    settleRunLoop(app(), 2);
    auto shown = appTopScreen();
    if (c.cloud) {
      auto options = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(shown);
      ASSERT_TRUE(options) << "the report options";
      EXPECT_EQ(options->viewType, vantaline::ShareType::Sleep);
      EXPECT_EQ(options->startDate, start);
      EXPECT_EQ(options->endDate, model.readingEndDate);
    } else {
      auto share = std::dynamic_pointer_cast<vantaline::ShareReportViewController>(shown);
      ASSERT_TRUE(share) << "the share report";
      EXPECT_EQ(share->selectedShareType, vantaline::ShareType::Sleep);
      // The share report lays out its own period from what it is handed.
      EXPECT_FALSE(share->showHistory);
    }
    // The weekly case stores its filter. Without the removal the next case would open on the week
    // and not on all nights.
    platform::UserDefaults::standard()->removeObjectForKey(
        HistorySleepExtendedViewController::selectedGraphChoiceKey);
  }
}

TEST_F(SleepExtendedRoadTest, OnATabletTheHistoryOpensOnTheLatestBarInTheCentredColumn) {
  // Replaces the phone that SetUp() has prepared. It has to come before the launch, because the
  // harness, the server and the radio are all made anew here.
  startOn("tablet");
  launchWithNightsInTheCloud(60);
  auto screen = openFromTheTrendButton();
  ASSERT_TRUE(screen);
  // Of the 60 nights just the first page of 50 is loaded, the same as on the phone.
  EXPECT_EQ(screen->sleepHistoryViewModel->dataEntries.size(), 50u);
  auto& chart = *screen->sleepGraphView->historyGraphView;
  EXPECT_NEAR(chart.highestVisibleX(), chart.xAxis()->axisMaximum(), 1);
  const auto* window = app().window().get();
  // Measured in window coordinates, so that the column's width and centre can be compared with the
  // window's own bounds whatever containers the graph sits in.
  const auto graph =
      screen->sleepGraphView->convertRectTo(screen->sleepGraphView->bounds(), window);
  // The tablet's content keeps to the centred two thirds of the width.
  EXPECT_NEAR(graph.width(), 0.67 * window->bounds().width(), 1);
  EXPECT_NEAR(graph.midX(), window->bounds().midX(), 1);
  EXPECT_TRUE(app().isShowingText(vantaline::localized("def_list")));
  ASSERT_TRUE(platform::ui::snapshot(gallery("tablet-chart")));
}

}  // namespace
}  // namespace apptest::sleepextendedroadtest
