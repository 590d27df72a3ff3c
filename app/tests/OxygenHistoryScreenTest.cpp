// The blood-oxygen history screen in the app as `vantaline` starts it: the graph of oxygen and of
// pulse over stored readings with touches taken after every reload, the stored period and view
// choices, the list with its share range, deleting a reading (kept when the write fails), the
// full-screen graph on turning a phone, the picker row of a custom range shared with the other
// histories. Pictures go to build/app/gallery/OxygenHistory-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryWeightExtendedTableHeader.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/ChartMarker.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "reports/ShareReportViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/OxygenScreensTestSupport.h"
#include "tests/ShareReportTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "vitals/oxygen/HistoryBloodOxygenCompressedGraphView.h"
#include "vitals/oxygen/HistoryBloodOxygenViewController.h"
#include "vitals/oxygen/OxygenReadingCells.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using vantaline::BloodOxygen;
using vantaline::HistoryBloodOxygenViewController;
using vantaline::localized;
using RF = vantaline::ReadingFetchType;

// 2023-11-14 12:00 in Tokyo.
constexpr double kHistoryNow = 1'699'930'800;

class OxygenHistoryScreenTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kHistoryNow));
    savedAction_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
  }
  void TearDown() override {
    screen_.reset();
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    vantaline::analyticsEvents().action = savedAction_;
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("OxygenHistory-" + name + ".png");
  }
  // A reading of each of the last `days` days at 08:00, oxygen 88 to 99 in turn.
  static void storeDays(int days) {
    for (int i = 0; i < days; ++i) {
      auto r = oxygen::reading(2023, 11, 14, 8, 0, 88 + i % 12, 60 + i % 20);
      r.setStartDate(r.startDate() - int64_t{i} * 86'400'000);
      r.updateMeasurementLocalDate();
      storeRecord(r);
    }
  }
  // Launches the app and shows the screen from its storyboard on a navigation stack.
  void open() {
    delegate_ = vantaline::launchApplication();
    ASSERT_TRUE(delegate_);
    screen_ =
        platform::ui::Storyboard::named("HistoryBloodOxygen")
            ->instantiate<HistoryBloodOxygenViewController>("HistoryBloodOxygenViewController");
    ASSERT_TRUE(screen_);
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({std::make_shared<platform::ui::ViewController>(), screen_},
                                    false);
    delegate_->window()->setRootViewController(navigation_);
    app().settle();
    app().advance(2);
  }
  vantaline::HistoryBloodOxygenCompressedGraphView& graph() {
    return *screen_->historyBloodOxygenCompressedGraphView;
  }
  static std::vector<BloodOxygen> storedReadings() {
    auto database = platform::db::Database::open();
    return database ? (*database)->objects<BloodOxygen>().toVector() : std::vector<BloodOxygen>{};
  }

  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<HistoryBloodOxygenViewController> screen_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  std::function<void(const std::string&, const std::string&)> savedAction_;
  std::vector<std::string> actions_;
};

TEST_F(OxygenHistoryScreenTest, TheGraphShowsOxygenAndPulseAndTakesTouchesAfterEveryReload) {
  storeDays(8);
  open();
  ASSERT_FALSE(screen_->graphView->isHidden());
  // The month holds all eight days.
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(RF::monthly),
                                                 "oxygenHistorySelectedGraphChoice");
  ASSERT_TRUE(app().tap(screen_->customDateSelectionView->monthlyButton));
  app().advance(2);
  EXPECT_EQ(screen_->viewModel->fetchType, RF::monthly);
  EXPECT_EQ(screen_->viewModel->boReadingsList.size(), 8u);
  EXPECT_FALSE(graph().chartView->isHidden());
  EXPECT_FALSE(graph().currentEntries().empty());
  EXPECT_FALSE(screen_->graphTypeSegmentedControl->isHidden());
  EXPECT_TRUE(graph().isUserInteractionEnabled());
  EXPECT_FALSE(graph().dateLabel->text().empty());
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("graph-oxygen")));
  {
    // The newest day's tooltip, at the plot's right edge, leaves the day before it in view: it
    // turns below its point, where it hides no other day.
    auto& chart = *graph().chartView;
    ASSERT_EQ(chart.highlighted().size(), 1u);
    const auto& marked = chart.highlighted().front();
    auto marker = chart.marker();
    ASSERT_TRUE(marker);
    const auto point =
        chart.pixelForValues(marked.x, marked.y, platform::charts::AxisDependency::left);
    const auto offset = marker->offsetForDrawing(point);
    const platform::ui::Rect box(point.x + offset.x, point.y + offset.y, marker->size().width,
                                 marker->size().height);
    EXPECT_GT(box.minY(), point.y) << "below its point";
    EXPECT_LE(box.maxX(), chart.viewPortHandler()->contentRect().maxX() + 0.5);
    auto data = chart.data();
    ASSERT_TRUE(data);
    int others = 0;
    for (const auto& set : data->dataSets()) {
      auto line = std::dynamic_pointer_cast<platform::charts::LineDataSet>(set);
      if (!line)
        continue;
      for (const auto& entry : line->entries()) {
        // Each day is drawn as its icon, a dot in the colour of its range.
        const double radius = entry->icon                ? entry->icon->size().width / 2
                              : line->drawCirclesEnabled ? line->circleRadius
                                                         : 0;
        if (radius <= 0)
          continue;
        const auto p = chart.pixelForValues(entry->x, entry->y, line->axisDependency);
        if (std::abs(p.x - point.x) < 0.5 && std::abs(p.y - point.y) < 0.5)
          continue;
        ++others;
        const double nx = std::clamp(p.x, box.minX(), box.maxX());
        const double ny = std::clamp(p.y, box.minY(), box.maxY());
        EXPECT_GE(std::hypot(p.x - nx, p.y - ny), radius)
            << "the day at " << entry->y << " % stays in view";
      }
    }
    EXPECT_EQ(others, 7);
    // Nor does it reach over its own day's dot: "88%" stands below the dot's ring.
    apptest::expectTooltipHidesNoReading(chart);
  }
  // Readings of 88 to 95 %: round ticks 5 apart, evenly spaced, the axis ending at 100 %.
  const auto oxygenLabels = drawnLeftAxisLabels(*graph().chartView);
  EXPECT_EQ(labelTexts(oxygenLabels), (std::vector<std::string>{"80", "85", "90", "95", "100"}));
  EXPECT_TRUE(evenlySpaced(oxygenLabels));
  EXPECT_EQ(graph().chartView->leftAxis()->axisMaximum(), 100);

  screen_->graphTypeSegmentedControl->setSelectedIndex(2);
  screen_->didChangeBloodOxygenPulse();
  EXPECT_FALSE(graph().isUserInteractionEnabled()) << "the graph waits for its rebuild";
  app().advance(1);
  EXPECT_TRUE(graph().isUserInteractionEnabled());
  EXPECT_EQ(graph().graphViewType, vantaline::OxygenGraphType::pulse);
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("graph-pulse")));
  // The choice reads as chosen: white on the app's blue, the other dark on the light panel (both
  // once grey, the choice looking disabled).
  const auto& control = *screen_->graphTypeSegmentedControl;
  ASSERT_TRUE(control.selector);
  EXPECT_EQ(control.selector->backgroundColor(), vantaline::colorFromHexString("#0168B5", 1));
  ASSERT_EQ(control.buttons.size(), 2u);
  EXPECT_EQ(control.buttons[1]->titleColorForState(platform::ui::ControlState::normal),
            platform::graphics::Color::whiteColor());
  EXPECT_EQ(control.buttons[0]->titleColorForState(platform::ui::ControlState::normal),
            vantaline::colorFromHexString("#0A1F44", 1));
  EXPECT_NE(std::find(actions_.begin(), actions_.end(),
                      "HISTORY_OXYGEN_PULSE_TAB_SEGMENT_ACTION @HISTORY_OXYGEN_SCREEN"),
            actions_.end());
  // The rest of the window hears touches too.
  EXPECT_TRUE(delegate_->window()->isUserInteractionEnabled());
}

// Readings near the top of the scale: the axis never passes 100 % and its ticks stay round and
// evenly spaced (it once ran to 103 with ticks 90, 93, 95, 98, 100, 103).
TEST_F(OxygenHistoryScreenTest, TheOxygenAxisEndsAt100WithRoundEvenlySpacedTicks) {
  // 100 % on the newest day, a point less on each day before it.
  for (int i = 0; i < 4; ++i) {
    auto r = oxygen::reading(2023, 11, 14, 8, 0, 100 - i, 70);
    r.setStartDate(r.startDate() - int64_t{i} * 86'400'000);
    r.updateMeasurementLocalDate();
    storeRecord(r);
  }
  open();
  ASSERT_TRUE(app().tap(screen_->customDateSelectionView->weeklyButton));
  app().advance(2);
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("graph-oxygen-near-100")));
  // The week shows its three days, the newest at the top of the scale.
  std::vector<double> shown;
  for (const auto& entry : graph().currentEntries())
    shown.push_back(entry->y);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<double>{98, 99, 100}));
  const auto labels = drawnLeftAxisLabels(*graph().chartView);
  EXPECT_EQ(labelTexts(labels), (std::vector<std::string>{"92", "94", "96", "98", "100"}));
  EXPECT_TRUE(evenlySpaced(labels));
  EXPECT_EQ(graph().chartView->leftAxis()->axisMaximum(), 100);
}

// The week chart draws the week chosen on the bar, weeks starting on the calendar's first day
// (Sunday here) as the bar's do: Saturday's reading belongs to the week before (the chart once
// showed "Nov 11 - Nov 14" under the week "Nov 12 - Nov 18"); the chosen week stands whole on
// screen, and choosing the week before moves the chart there.
TEST_F(OxygenHistoryScreenTest, TheWeekChartDrawsTheWeekChosenOnTheBar) {
  for (int i = 0; i < 4; ++i) {  // Tuesday 14th 95 % back to Saturday 11th 98 %
    auto r = oxygen::reading(2023, 11, 14, 8, 0, 95 + i, 70);
    r.setStartDate(r.startDate() - int64_t{i} * 86'400'000);
    r.updateMeasurementLocalDate();
    storeRecord(r);
  }
  open();
  auto& bar = *screen_->customDateSelectionView;
  ASSERT_TRUE(app().tap(bar.weeklyButton));
  app().advance(2);
  auto& strip = *bar.calendarCollectionView;
  const auto chosenCell = [&]() -> std::shared_ptr<vantaline::CustomHistoryDateSelectionCell> {
    for (const auto& visible : strip.visibleCells())
      if (auto cell = std::dynamic_pointer_cast<vantaline::CustomHistoryDateSelectionCell>(visible))
        if (cell->dateLabel->text() == bar.selectedDateStringInFilter)
          return cell;
    return nullptr;
  };
  struct Week {
    const char* bar;
    const char* chart;
    std::vector<double> values;
  };
  for (const Week& week : {Week{"Nov 12 - Nov 18, 2023", "Nov 12 - Nov 14, 2023", {97, 96, 95}},
                           Week{"Nov 05 - Nov 11, 2023", "Nov 11, 2023", {98}}}) {
    SCOPED_TRACE(week.bar);
    if (bar.selectedDateStringInFilter != week.bar) {
      // The person taps the week to the left of the chosen one.
      const auto current = chosenCell();
      ASSERT_TRUE(current);
      const auto index = strip.indexPathForCell(*current);
      ASSERT_TRUE(index);
      auto before = strip.cellForItem({0, index->item() - 1});
      ASSERT_TRUE(before);
      ASSERT_TRUE(app().tap(before));
      app().advance(2);
    }
    EXPECT_EQ(bar.selectedDateStringInFilter, week.bar);
    const auto cell = chosenCell();
    ASSERT_TRUE(cell);
    const auto frame = cell->dateLabel->convertRectTo(cell->dateLabel->bounds(), nullptr);
    EXPECT_GE(frame.minX(), 0);
    EXPECT_LE(frame.maxX(), delegate_->window()->bounds().width());
    EXPECT_FALSE(cell->dateLabel->textIsCut());
    EXPECT_EQ(graph().dateLabel->text(), week.chart);
    std::vector<double> drawn;
    for (const auto& entry : graph().currentEntries())
      drawn.push_back(entry->y);
    EXPECT_EQ(drawn, week.values);
    std::vector<double> listed;
    for (const auto& reading : screen_->viewModel->historyBOReadings)
      listed.insert(listed.begin(), static_cast<double>(reading.oxygenLevel()));
    EXPECT_EQ(listed, week.values) << "the list holds the same week, newest first";
  }
}

TEST_F(OxygenHistoryScreenTest, TheDayGraphLabelsEveryThirdHourWithAMarkBetween) {
  storeDays(2);
  open();
  ASSERT_TRUE(app().tap(screen_->customDateSelectionView->allButton));
  app().advance(2);
  ASSERT_EQ(screen_->viewModel->fetchType, RF::all);
  auto& xAxis = *graph().chartView->xAxis();
  ASSERT_TRUE(xAxis.valueFormatter());
  const int slots = static_cast<int>(screen_->viewModel->dataSourceArray.size());
  ASSERT_GE(slots, 24);
  // An hour label on every third hour only, a mark between: a day's 24 hours never run together.
  int hourLabels = 0;
  int marks = 0;
  for (int x = slots - 24; x < slots; ++x) {
    const auto label = xAxis.valueFormatter()->stringForValue(x, xAxis);
    if (label.find("\xE2\x80\xA2") != std::string::npos)
      ++marks;
    else if (!label.empty())
      ++hourLabels;
  }
  EXPECT_GE(hourLabels, 8);
  EXPECT_LE(hourLabels, 10);
  EXPECT_GE(marks, 14);
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("graph-day")));
}

// The graph covers the list's place in chart mode: the list is not kept under it, so no text of
// the screen lies under an opaque view, in chart mode nor after the switch to the list and back.
TEST_F(OxygenHistoryScreenTest, NoTextIsKeptUnderTheGraphOrTheList) {
  storeDays(8);
  open();
  const auto hiddenTexts = [] {
    size_t count = 0;
    for (const auto& finding : platform::ui::auditScreen())
      if (finding.kind == platform::ui::AuditKind::hiddenText) {
        if (++count <= 3)
          ADD_FAILURE() << finding.view << ": " << finding.detail;
      }
    return count;
  };
  ASSERT_FALSE(screen_->graphView->isHidden());
  EXPECT_EQ(hiddenTexts(), 0u) << "chart mode";
  screen_->headerDidToggleChartList();
  app().advance(1);
  ASSERT_TRUE(screen_->graphView->isHidden());
  EXPECT_FALSE(screen_->readingsTableView->isHidden());
  EXPECT_EQ(hiddenTexts(), 0u) << "list mode";
  screen_->headerDidToggleChartList();
  app().advance(1);
  ASSERT_FALSE(screen_->graphView->isHidden());
  EXPECT_EQ(hiddenTexts(), 0u) << "chart mode again";
}

// After a flight west the newer reading's wall clock lies behind the older one's: the day graph
// still draws both (the New York reading once had no hour of its own and was left out).
TEST_F(OxygenHistoryScreenTest, TheDayGraphDrawsAReadingTakenAfterAFlightWest) {
  // 14 November 09:00 in Tokyo, then 13 November 20:00 in New York, two hours later.
  auto tokyo = oxygen::reading(2023, 11, 14, 9, 0, 95);
  storeRecord(tokyo);
  auto newYork = oxygen::reading(2023, 11, 14, 11, 0, 91);
  newYork.setTimeZone("-18000");
  newYork.updateMeasurementLocalDate();
  storeRecord(newYork);
  open();
  ASSERT_EQ(screen_->viewModel->fetchType, RF::all);
  ASSERT_FALSE(graph().chartView->isHidden());
  auto data = graph().chartView->data();
  ASSERT_TRUE(data);
  std::vector<double> drawn;
  for (const auto& set : data->dataSets())
    if (auto line = std::dynamic_pointer_cast<platform::charts::LineDataSet>(set))
      for (const auto& entry : line->entries())
        drawn.push_back(entry->y);
  std::sort(drawn.begin(), drawn.end());
  drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
  EXPECT_EQ(drawn, (std::vector<double>{91, 95}));
}

TEST_F(OxygenHistoryScreenTest, AStoredPeriodOutsideTheFilterSelectsNothing) {
  storeDays(3);
  struct Case {
    int64_t stored;
    RF expected;
  };
  for (const Case& c : {Case{0, RF::all}, Case{8, RF::all}, Case{1, RF::all}, Case{3, RF::monthly},
                        Case{6, RF::yearly}}) {
    platform::UserDefaults::standard()->setInteger(c.stored, "oxygenHistorySelectedGraphChoice");
    open();
    EXPECT_EQ(screen_->viewModel->fetchType, c.expected) << c.stored;
  }
}

TEST_F(OxygenHistoryScreenTest, TheListOpensWhenChosenBeforeAndSharesTheRowsOnScreen) {
  storeDays(8);
  // The month holds all eight days.
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(RF::monthly),
                                                 "oxygenHistorySelectedGraphChoice");
  platform::UserDefaults::standard()->setBool(true, "oxygenHistoryViewTypeList");
  open();
  EXPECT_TRUE(screen_->graphView->isHidden());
  EXPECT_FALSE(screen_->readingsTableView->isHidden());
  EXPECT_FALSE(screen_->shouldAutorotate()) << "the list stays portrait";
  EXPECT_NE(std::find(actions_.begin(), actions_.end(), "HISTORY_BP_LIST_TAP_ACTION @HISTORY_BP"),
            actions_.end());
  ASSERT_EQ(screen_->viewModel->historyBOReadings.size(), 8u);
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("list")));

  // Each row: the date and time too long for the time column break before the time of day, and
  // the values stand under the middle of their column titles.
  auto header = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableHeader>(
      screen_->readingsTableView->headerViewForSection(0));
  ASSERT_TRUE(header);
  auto middle = [](const platform::ui::Label& label) {
    const auto text = label.convertRectTo(label.drawnTextRect(), nullptr);
    return text.midX();
  };
  for (const auto& shown : screen_->readingsTableView->visibleCells()) {
    auto cell = std::dynamic_pointer_cast<vantaline::HistoryBloodOxygenTableViewCell>(shown);
    ASSERT_TRUE(cell);
    const std::string& time = cell->timeLabel->text();
    ASSERT_NE(time.find('\n'), std::string::npos) << time;
    EXPECT_EQ(time.substr(time.find('\n') + 1), "8:00 AM");
    EXPECT_FALSE(cell->timeLabel->textIsCut()) << time;
    EXPECT_NEAR(middle(*cell->oxygenLabel), middle(*header->weightLabel), 1);
    EXPECT_NEAR(middle(*cell->pulseLabel), middle(*header->bmiLabel), 1);
  }

  // Share from the list: the moments of the oldest and the newest reading on screen (their wall
  // clocks written as GMT once stood 9 hours later, an evening reading on the next day).
  const auto visible = screen_->readingsTableView->indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  const auto& rows = screen_->viewModel->historyBOReadings;
  const auto newest = rows[static_cast<size_t>(visible.front().row)];
  const auto oldest = rows[static_cast<size_t>(visible.back().row)];
  recordHandedSharePeriods();
  screen_->shareAction();
  app().settle();
  auto share =
      std::dynamic_pointer_cast<HandedShareReportScreen>(navigation_->viewControllers().back());
  ASSERT_TRUE(share);
  EXPECT_EQ(share->selectedShareType, vantaline::ShareType::Oxygen);
  ASSERT_TRUE(share->handedStartDate);
  EXPECT_EQ(share->handedStartDate->timeIntervalSince1970,
            static_cast<double>(oldest.startDate() / 1000));
  EXPECT_EQ(share->handedEndDate.timeIntervalSince1970,
            static_cast<double>(newest.startDate() / 1000));
  navigation_->popViewController(false);
  app().settle();

  // Back to the chart: its share uses the graph's range.
  ASSERT_TRUE(app().tap(screen_->bloodOxygenHeaderView->selectionViewButton));
  app().advance(1);
  EXPECT_FALSE(screen_->graphView->isHidden());
  screen_->shareAction();
  app().settle();
  share = std::dynamic_pointer_cast<HandedShareReportScreen>(navigation_->viewControllers().back());
  ASSERT_TRUE(share);
  ASSERT_TRUE(share->handedStartDate);
  EXPECT_EQ(share->handedStartDate->timeIntervalSince1970,
            screen_->viewModel->readingStartDate.timeIntervalSince1970);
  EXPECT_EQ(share->handedEndDate.timeIntervalSince1970,
            screen_->viewModel->readingEndDate.timeIntervalSince1970);
}

// Either way round a row's time, oxygen and pulse stand in the columns of their titles: right to
// left (the app in Arabic) the heading reads from the right, and so do the rows.
TEST_F(OxygenHistoryScreenTest, RowsReadFromTheSameSideAsTheirHeading) {
  storeDays(2);
  platform::UserDefaults::standard()->setBool(true, "oxygenHistoryViewTypeList");
  std::string englishTimeTitle;
  for (bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    if (rightToLeft)
      vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    open();
    auto header = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableHeader>(
        screen_->readingsTableView->headerViewForSection(0));
    ASSERT_TRUE(header);
    auto frameOf = [](const platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), nullptr);
    };
    auto cell = std::dynamic_pointer_cast<vantaline::HistoryBloodOxygenTableViewCell>(
        screen_->readingsTableView->cellForRow(platform::ui::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    const std::pair<const platform::ui::Label*, const platform::ui::Label*> columns[] = {
        {header->timeLabel.get(), cell->timeLabel.get()},
        {header->weightLabel.get(), cell->oxygenLabel.get()},
        {header->bmiLabel.get(), cell->pulseLabel.get()}};
    for (const auto& [title, value] : columns) {
      const auto column = frameOf(*title);
      EXPECT_GE(frameOf(*value).midX(), column.minX() - 8) << title->text();
      EXPECT_LE(frameOf(*value).midX(), column.maxX() + 8) << title->text();
    }
    EXPECT_EQ(frameOf(*header->timeLabel).midX() > frameOf(*header).midX(), rightToLeft);
    // The time title's text starts where the rows' times do, from the leading side.
    const auto titleText =
        header->timeLabel->convertRectTo(header->timeLabel->drawnTextRect(), nullptr);
    const auto timeText = cell->timeLabel->convertRectTo(cell->timeLabel->drawnTextRect(), nullptr);
    if (rightToLeft)
      EXPECT_NEAR(titleText.maxX(), timeText.maxX(), 1.5);
    else
      EXPECT_NEAR(titleText.minX(), timeText.minX(), 1.5);
    if (!rightToLeft)
      englishTimeTitle = header->timeLabel->text();
    if (rightToLeft) {
      EXPECT_NE(header->timeLabel->text(), englishTimeTitle) << "the page reads in Arabic";
      // The switch back to the chart shows its whole word, the longer Arabic one too.
      const auto& chart = *screen_->bloodOxygenHeaderView->selectionViewLabel;
      EXPECT_EQ(chart.text(), vantaline::localized("def_chart"));
      EXPECT_FALSE(chart.textIsCut()) << chart.text();
      ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("list-rtl")));
    }
  }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(OxygenHistoryScreenTest, ADeletionActsOnTheCommitAndAFailedWriteKeepsTheRow) {
  storeDays(3);
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(RF::weekly),
                                                 "oxygenHistorySelectedGraphChoice");
  platform::UserDefaults::standard()->setBool(true, "oxygenHistoryViewTypeList");
  open();
  ASSERT_EQ(screen_->viewModel->historyBOReadings.size(), 3u);
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryBloodOxygenTableViewCell>(
      screen_->readingsTableView->visibleCells().front());
  ASSERT_TRUE(cell);
  ASSERT_TRUE(app().swipe(cell, platform::ui::SwipeDirection::rightToLeft));
  EXPECT_EQ(screen_->swipedCell.lock(), cell) << "the rows tell the screen their swipe state";
  ASSERT_EQ(cell->rightButtons().size(), 1u);
  ASSERT_TRUE(app().tap(cell->rightButtons()[0]));
  ASSERT_TRUE(screen_->selectedBOData);
  const int64_t first = screen_->selectedBOData->startDate();

  {
    FullDisk full;
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  }
  app().advance(1);
  EXPECT_EQ(screen_->viewModel->historyBOReadings.size(), 3u) << "the row stays";
  EXPECT_TRUE(screen_->selectedBOData);
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));

  // Confirmed again with room on the disk.
  screen_->confirmDeleteReading();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  app().advance(1);
  EXPECT_EQ(screen_->viewModel->historyBOReadings.size(), 2u);
  EXPECT_FALSE(screen_->selectedBOData);
  bool marked = false;
  for (const auto& r : storedReadings())
    if (r.startDate() == first)
      marked = r.isDeleted();
  EXPECT_TRUE(marked);

  // A notice carrying anything but a blood-oxygen reading shows nothing.
  platform::NotificationCenter::defaultCenter().post(
      "deleteReadingAction", platform::Value(),
      platform::Value(platform::Dictionary{{"selectedItem", platform::Value("reading")}}));
  app().settle();
  EXPECT_FALSE(shownAlert());
}

// A region with pictures of its own shows its "Delete" icon on the rows' swipe button, as the
// other histories do; the shipped picture stands in where the region has none.
TEST_F(OxygenHistoryScreenTest, TheDeleteButtonShowsTheRegionsOwnIcon) {
  const platform::graphics::Pixel regional{10, 200, 30, 255};
  ExtraPicture picture("EUAssets.bundle/History/Delete.imageset/Delete", regional);
  selectCountry("FR");
  storeDays(1);
  platform::UserDefaults::standard()->setBool(true, "oxygenHistoryViewTypeList");
  open();
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryBloodOxygenTableViewCell>(
      screen_->readingsTableView->visibleCells().front());
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->rightButtons().size(), 1u);
  auto image = cell->rightButtons()[0]->imageForState(platform::ui::ControlState::normal);
  ASSERT_TRUE(image);
  auto pixel = image->pixel(0, 0);
  ASSERT_TRUE(pixel);
  EXPECT_EQ(pixel->green, regional.green) << "the region's own icon";
  EXPECT_EQ(image->pixelWidth(), 1);
}

// The custom and half-yearly buttons load nothing, so nothing else would end the indicator.
TEST_F(OxygenHistoryScreenTest, FiltersWithoutALoadDoNotLeaveTheIndicatorUp) {
  storeDays(3);
  open();
  for (auto type :
       {vantaline::DateSelectionType::custom, vantaline::DateSelectionType::halfYearly}) {
    screen_->dateSelectionChanged(type);
    app().advance(1);
    EXPECT_FALSE(screen_->isLoadingIndicatorShown());
  }
}

// The screen's own actions are counted under their names on the oxygen history's screen; the
// chart/list switch under the blood-pressure history's, and the list view is kept.
TEST_F(OxygenHistoryScreenTest, TheScreensActionsAreCountedUnderTheirNames) {
  storeDays(3);
  open();
  screen_->customDateRangeTapped();
  for (bool expanded : {true, false})
    platform::NotificationCenter::defaultCenter().post("oxygenGraphExpand",
                                                       platform::Value(expanded));
  app().advance(1);
  screen_->chartListSelectionChanged();
  app().advance(1);
  screen_->deleteSwipeButtonTapped(platform::ui::IndexPath{0, 0},
                                   screen_->viewModel->historyBOReadings[0]);
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  app().advance(1);
  for (const char* action : {"HISTORY_OXYGEN_CUSTOM_TAB_CALENDAR_ACTION @HISTORY_OXYGEN_SCREEN",
                             "HISTORY_OXYGEN_EXPAND_GRAPH_ACTION @HISTORY_OXYGEN_SCREEN",
                             "HISTORY_OXYGEN_COLLAPSE_GRAPH_ACTION @HISTORY_OXYGEN_SCREEN",
                             "HISTORY_BP_LIST_TAP_ACTION @HISTORY_BP",
                             "HISTORY_OXYGEN_DELETE_ACTION @HISTORY_OXYGEN_SCREEN",
                             "HISTORY_OXYGEN_DELETE_YES_POPUP_ACTION @HISTORY_OXYGEN_SCREEN"})
    EXPECT_NE(std::find(actions_.begin(), actions_.end(), action), actions_.end()) << action;
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("oxygenHistoryViewTypeList"));
}

TEST_F(OxygenHistoryScreenTest, TurningAPhoneShowsTheGraphFullScreenOnlyInChartMode) {
  storeDays(3);
  open();
  EXPECT_TRUE(graph().expandButton->isHidden()) << "a phone in portrait shows no expand button";
  app().rotate(platform::ui::InterfaceOrientation::landscapeRight);
  app().advance(0.5);
  EXPECT_TRUE(screen_->isGraphFullScreen);
  EXPECT_FALSE(graph().expandButton->isHidden());
  EXPECT_TRUE(screen_->bloodOxygenHeaderView->isHidden());
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_EQ(screen_->graphTypeSegmentControlBottomConstraint->constant(), 30) << "the day view";
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("full-screen")));
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().advance(0.5);
  EXPECT_FALSE(screen_->isGraphFullScreen);
  EXPECT_FALSE(screen_->bloodOxygenHeaderView->isHidden());

  screen_->viewModel->fetchType = RF::weekly;
  screen_->setGraphFullScreen(true);
  EXPECT_EQ(screen_->graphTypeSegmentControlBottomConstraint->constant(), 20);
  screen_->setGraphFullScreen(false);

  ASSERT_TRUE(app().tap(screen_->bloodOxygenHeaderView->selectionViewButton));
  app().advance(0.5);
  app().rotate(platform::ui::InterfaceOrientation::landscapeRight);
  app().advance(0.5);
  EXPECT_FALSE(screen_->isGraphFullScreen) << "the list does not turn";
}

TEST_F(OxygenHistoryScreenTest, TurningAPadKeepsTheGraphsOwnExpandState) {
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  storeDays(3);
  open();
  ASSERT_FALSE(screen_->spaceConstraints.empty());
  EXPECT_NEAR(screen_->spaceConstraints.front()->constant(), (768 - 0.67 * 768) / 2, 0.01);
  app().rotate(platform::ui::InterfaceOrientation::landscapeRight);
  app().advance(0.5);
  EXPECT_FALSE(screen_->isGraphFullScreen) << "turning a pad is no way into full screen";
  EXPECT_FALSE(screen_->bloodOxygenHeaderView->isHidden());
  EXPECT_NEAR(screen_->spaceConstraints.front()->constant(), (1024 - 0.67 * 1024) / 2, 0.01);

  screen_->headerDidTapExpand();
  app().advance(0.5);
  ASSERT_TRUE(screen_->isGraphFullScreen);
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().advance(0.5);
  EXPECT_TRUE(screen_->isGraphFullScreen) << "nor out of it";
  EXPECT_TRUE(graph().isExpand);
  screen_->headerDidTapExpand();
  app().advance(0.5);
  EXPECT_FALSE(screen_->isGraphFullScreen);
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
}

TEST_F(OxygenHistoryScreenTest, ACustomRangeKeepsItsRowUntilAPlainPeriodAndIsShared) {
  storeDays(3);
  open();
  const platform::Date start(kHistoryNow - 10 * 86400);
  const platform::Date end(kHistoryNow);
  screen_->applyCustomDateRange(start, end);
  app().advance(1);
  EXPECT_EQ(screen_->heightValue, 95);
  EXPECT_EQ(screen_->customDatePickerViewHeightConstraint->constant(), 95);
  EXPECT_EQ(vantaline::savedDate("bpHistoryCustomReadingStartDate")->timeIntervalSince1970,
            start.timeIntervalSince1970);
  screen_->dateSelectionChanged(vantaline::DateSelectionType::yearly);
  app().advance(1);
  EXPECT_EQ(screen_->heightValue, 95) << "yearly keeps the row";
  screen_->dateSelectionChanged(vantaline::DateSelectionType::weekly);
  app().advance(1);
  EXPECT_EQ(screen_->heightValue, 50);
  EXPECT_EQ(screen_->customDatePickerViewHeightConstraint->constant(), 50);

  // A second history screen offers the range this one applied.
  auto second =
      platform::ui::Storyboard::named("HistoryBloodOxygen")
          ->instantiate<HistoryBloodOxygenViewController>("HistoryBloodOxygenViewController");
  ASSERT_TRUE(second);
  navigation_->pushViewController(second, false);
  app().settle();
  second->customDateRangeTapped();
  EXPECT_EQ(second->customReadingsDateSelectionView->startDate.timeIntervalSince1970,
            start.timeIntervalSince1970);
  EXPECT_EQ(second->customReadingsDateSelectionView->endDate.timeIntervalSince1970,
            end.timeIntervalSince1970);

  // A range another vital's history stored under the shared keys is offered here too.
  const platform::Date otherStart(kHistoryNow - 30 * 86400);
  const platform::Date otherEnd(kHistoryNow - 20 * 86400);
  vantaline::Utilities::saveTimestamp(otherStart, "bpHistoryCustomReadingStartDate");
  vantaline::Utilities::saveTimestamp(otherEnd, "bpHistoryCustomReadingEndDate");
  screen_->customDateRangeTapped();
  EXPECT_EQ(screen_->customReadingsDateSelectionView->startDate.timeIntervalSince1970,
            otherStart.timeIntervalSince1970);
  EXPECT_EQ(screen_->customReadingsDateSelectionView->endDate.timeIntervalSince1970,
            otherEnd.timeIntervalSince1970);
}

}  // namespace
}  // namespace apptest
