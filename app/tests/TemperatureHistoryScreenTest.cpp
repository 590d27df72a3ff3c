// The temperature history screen in the started app: it opens from its storyboard with the
// stored readings in the graph and the list, deletes a reading (the only one leaves the
// placeholder row and an upload), pages the list by the period's threshold, keeps the custom and
// half-yearly filters from leaving the indicator up, and the graph's guide lines and margins.
// Pictures go to build/app/gallery/Temperature-*.png.
#include <gtest/gtest.h>

#include "history/HistoryWeightExtendedTableHeader.h"
#include "platform/charts/ChartAxis.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "reports/ShareReportOptionsViewController.h"
#include "screen/BaseNavigationController.h"
#include "tests/ChartLabelSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/TemperatureScreensTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "vitals/temperature/HistoryTemperatureCompressedGraphView.h"
#include "vitals/temperature/HistoryTemperatureViewController.h"
#include "vitals/temperature/TemperatureReadingCells.h"

namespace apptest::temperature {
namespace {

using vantaline::HistoryTemperatureTableViewCell;
using vantaline::HistoryTemperatureViewController;
using vantaline::isLandscapeOrientation;
using vantaline::localized;

class TemperatureHistoryScreenTest : public TemperatureAppTest {
 protected:
  void SetUp() override {
    TemperatureAppTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1'700'000'000));
    storeProfile(0);
  }
  void TearDown() override {
    nav_.reset();
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    TemperatureAppTest::TearDown();
  }
  std::shared_ptr<HistoryTemperatureViewController> open() {
    auto storyboard = platform::ui::Storyboard::named("HistoryTemperature");
    auto screen = storyboard ? storyboard->instantiate<HistoryTemperatureViewController>(
                                   "HistoryTemperatureViewController")
                             : nullptr;
    if (!screen)
      return nullptr;
    nav_ = std::make_shared<vantaline::BaseNavigationController>();
    nav_->setViewControllers({std::make_shared<vantaline::BaseViewController>()}, false);
    delegate_->window()->setRootViewController(nav_);
    app().settle();
    nav_->pushViewController(screen, false);
    app().advance(2);
    return screen;
  }
  static void storeReadings(const std::vector<vantaline::Temperature>& readings) {
    for (auto reading : readings)
      store(reading);
  }
  // Readings a day apart, oldest first, ending on 2023-11-14.
  static std::vector<vantaline::Temperature> daily(int count) {
    std::vector<vantaline::Temperature> out;
    for (int i = count - 1; i >= 0; --i) {
      auto r = reading(2023, 11, 14, 8, 0, 36.0 + (i % 10) / 10.0);
      r.setStartDate(r.startDate() - int64_t{i} * 86'400'000);
      r.setMeasurementLocalDate(r.measurementLocalDate() - int64_t{i} * 86'400'000);
      out.push_back(r);
    }
    return out;
  }
  std::shared_ptr<HistoryTemperatureTableViewCell> row(HistoryTemperatureViewController& screen,
                                                       int index) {
    return std::dynamic_pointer_cast<HistoryTemperatureTableViewCell>(
        screen.cellForRowAt(*screen.readingsTableView, platform::ui::IndexPath{0, index}));
  }
  std::shared_ptr<platform::ui::NavigationController> nav_;
};

TEST_F(TemperatureHistoryScreenTest, OpensWithTheStoredReadingsInTheGraphAndTheList) {
  auto manual = reading(2023, 11, 13, 21, 30, 37.0);
  manual.setIsManual(true);
  manual.setAppData("AH");
  storeReadings({reading(2023, 11, 12, 7, 0, 36.4), manual, reading(2023, 11, 14, 8, 0, 36.6)});
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), localized("temperature_history_title"));
  EXPECT_FALSE(screen->isLoadingIndicatorShown()) << "the first reload ends the indicator";
  ASSERT_EQ(screen->viewModel->historyTempReadings.size(), 3u);
  EXPECT_EQ(screen->readingsTableView->numberOfRowsInSection(0), 3);
  auto first = row(*screen, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->temperatureValueLabel->text(), "36.6");
  auto second = row(*screen, 1);
  EXPECT_FALSE(second->manualReadingLabel->isHidden());
  EXPECT_FALSE(second->appleHealthDataView->isHidden());
  EXPECT_EQ(second->temperatureValueLabel->text(), "37") << "a zero decimal is dropped";
  EXPECT_FALSE(screen->historyTemperatureCompressedGraphView->chartView->isHidden());
  const auto names = actionNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "HISTORY_TEMPERATURE_ALL_TAB_SEGMENT_ACTION"),
            names.end());
  EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("history-graph-and-list")));
  {
    // The newest reading's callout stands at the plot's right end, not over the screen's edge.
    const auto& chart = *screen->historyTemperatureCompressedGraphView->chartView;
    const auto callout = apptest::drawnMarkerFrame(chart);
    const auto& plot = chart.viewPortHandler()->contentRect();
    ASSERT_FALSE(callout.isEmpty()) << "the newest reading is highlighted";
    EXPECT_GE(callout.minX(), plot.minX());
    EXPECT_LE(callout.maxX(), plot.maxX());
    EXPECT_LT(plot.maxX(), chart.bounds().width());
    // "8:00 AM 36.6°C" stands clear of its dot's white ring, and of the other days' dots.
    apptest::expectTooltipHidesNoReading(chart);
  }

  // The list alone, chosen in the header as a user does; the header then offers the chart back
  // and no full-screen graph. Then the full-screen graph.
  auto& header = *screen->temperatureHeaderView;
  ASSERT_TRUE(app().tap(header.selectionViewButton));
  app().advance(1);
  EXPECT_TRUE(screen->graphView->isHidden());
  EXPECT_EQ(header.selectionViewLabel->text(), localized("def_chart"));
  EXPECT_TRUE(header.expandButton->isHidden());
  EXPECT_FALSE(screen->shouldAutorotate());
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("temperatureHistoryViewTypeList"));
  {
    // The list's heading (time, temperature and its unit) stands over the first row in sight.
    auto& table = *screen->readingsTableView;
    auto header = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableHeader>(
        table.headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().minY(), table.bounds().minY());
    EXPECT_EQ(header->weightLabel->text(), localized("def_temperature"));
    EXPECT_EQ(header->weightUnitLabel->text(), localized("temperature_celsius_symbol"));
    // "Temperature" reads as large and bold as "Time" beside it.
    EXPECT_EQ(header->weightLabel->font().name(), header->timeLabel->font().name());
    EXPECT_EQ(header->weightLabel->font().pointSize(), header->timeLabel->font().pointSize());
    const auto firstShown = table.indexPathsForVisibleRows();
    ASSERT_FALSE(firstShown.empty());
    EXPECT_GE(table.rectForRow(firstShown.front()).minY() + 1, header->frame().maxY());
    // The mark of the health store's reading is its picture.
    auto mark = std::dynamic_pointer_cast<platform::ui::ImageView>(second->appleHealthDataView);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->image());
  }
  EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("history-list")));
  ASSERT_TRUE(app().tap(header.selectionViewButton));
  app().advance(1);
  EXPECT_EQ(header.selectionViewLabel->text(), localized("def_list"));
  EXPECT_FALSE(header.expandButton->isHidden());
  // The header's expand button turns the phone and shows the graph full screen; the graph's own
  // button then offers the way back, and takes it.
  ASSERT_TRUE(app().tap(header.expandButton));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(isLandscapeOrientation(platform::ui::Screen::main().orientation()));
  EXPECT_TRUE(screen->isGraphFullScreen);
  EXPECT_TRUE(screen->temperatureHeaderView->isHidden());
  EXPECT_EQ(screen->graphViewBottomConstraint->constant(), 30);
  const auto collapse = screen->historyTemperatureCompressedGraphView->expandButton;
  ASSERT_TRUE(collapse);
  EXPECT_FALSE(collapse->isHidden());
  const auto place = collapse->convertRectTo(collapse->bounds(), nullptr);
  EXPECT_EQ(place.intersection(delegate_->window()->bounds()), place) << "inside the screen";
  EXPECT_TRUE(apptest::showsImageNamed(*collapse, "HistoryCollapse"));
  {
    // The space kept under the full-screen chart (the phone's bottom inset) is the chart's own
    // surface down to the screen's edge, not a white band below it.
    auto shown = platform::ui::snapshotImage();
    ASSERT_TRUE(shown) << shown.error().description();
    const auto frame = screen->graphView->convertRectTo(screen->graphView->bounds(), nullptr);
    const double bottom = delegate_->window()->bounds().maxY();
    ASSERT_LT(frame.maxY(), bottom) << "space is kept under the chart";
    const auto surface = *screen->graphView->backgroundColor();
    const double scale = shown->scale();
    for (const double y : {frame.maxY() + 1, (frame.maxY() + bottom) / 2, bottom - 1}) {
      int other = 0, across = 0;
      for (int x = 0; x < shown->pixelWidth(); x += 7, ++across)
        if (auto p = shown->pixel(x, int(y * scale));
            !p || std::abs(p->red - surface.red * 255) > 3 ||
            std::abs(p->green - surface.green * 255) > 3 ||
            std::abs(p->blue - surface.blue * 255) > 3)
          ++other;
      ASSERT_GT(across, 0);
      EXPECT_EQ(other, 0) << "points at y " << y << " not in the chart's colour";
    }
  }
  EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("history-full-screen")));
  ASSERT_TRUE(app().tap(collapse));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(isLandscapeOrientation(platform::ui::Screen::main().orientation()));
  EXPECT_FALSE(screen->isGraphFullScreen);
  EXPECT_EQ(screen->graphViewBottomConstraint->constant(), 160);
  EXPECT_EQ(screen->temperatureHeaderViewHeightConstraint->constant(), 60);

  // The unit toggle: the rows show Fahrenheit and the profile keeps it.
  ASSERT_TRUE(app().tap(screen->temperatureHeaderView->temperatureUnitToggleButton));
  app().advance(1);
  EXPECT_FALSE(screen->viewModel->temperatureUnitInCelsius);
  EXPECT_EQ(row(*screen, 1)->temperatureValueLabel->text(), "98.6");
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->temperatureUnit(), 1);
  auto& graph = *screen->historyTemperatureCompressedGraphView;
  EXPECT_TRUE(graph.isUserInteractionEnabled()) << "touches work after the toggle's rebuild";
  EXPECT_TRUE(delegate_->window()->isUserInteractionEnabled());

  // The half-second redraw ends once the graph leaves the screen.
  ASSERT_TRUE(graph.graphReloadingTime);
  EXPECT_TRUE(graph.graphReloadingTime->isValid());
  auto timer = graph.graphReloadingTime;
  standIn_->clearJournal();
  nav_->popViewController(false);
  app().advance(1);
  EXPECT_FALSE(timer->isValid());
  settleRunLoop(app(), 5);
  EXPECT_TRUE(requestedPath("POST /user")) << "the profile goes up when the screen goes";
}

// The unit the toggle shows is the unit the profile keeps, also when the profile changed while
// the screen was open (the other phone of the account switched to Fahrenheit and the download
// brought it in): the toggle to Fahrenheit stores Fahrenheit, and back to Celsius stores Celsius.
TEST_F(TemperatureHistoryScreenTest, TheToggledUnitIsTheStoredOneAfterAChangeFromElsewhere) {
  storeReadings({reading(2023, 11, 14, 8, 0, 37.0)});
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->viewModel->temperatureUnitInCelsius);
  storeProfile(1);
  auto& toggle = screen->temperatureHeaderView->temperatureUnitToggleButton;
  for (const bool fahrenheit : {true, false}) {
    SCOPED_TRACE(fahrenheit ? "to Fahrenheit" : "back to Celsius");
    ASSERT_TRUE(app().tap(toggle));
    app().advance(1);
    EXPECT_EQ(toggle->isSelected(), fahrenheit);
    EXPECT_EQ(row(*screen, 0)->temperatureValueLabel->text(), fahrenheit ? "98.6" : "37");
    auto profile = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->temperatureUnit(), fahrenheit ? 1 : 0);
  }
}

// The half-second redraw stops while a pushed screen covers the graph and runs again once the
// graph is back on screen, so scrolling still refits the graph.
TEST_F(TemperatureHistoryScreenTest, TheRedrawRunsAgainWhenTheGraphReturns) {
  storeReadings(daily(20));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto& graph = *screen->historyTemperatureCompressedGraphView;
  ASSERT_TRUE(graph.graphReloadingTime && graph.graphReloadingTime->isValid());
  auto first = graph.graphReloadingTime;
  nav_->pushViewController(std::make_shared<vantaline::BaseViewController>(), false);
  app().advance(1);
  EXPECT_FALSE(graph.window());
  EXPECT_FALSE(first->isValid());
  nav_->popViewController(false);
  app().advance(1);
  ASSERT_TRUE(graph.window());
  ASSERT_TRUE(graph.graphReloadingTime);
  EXPECT_TRUE(graph.graphReloadingTime->isValid()) << "the redraw runs again";
  // A scroll is picked up by the ticks: the window moved, then it is redrawn.
  graph.chartView->moveViewToX(0);
  app().advance(0.6);
  EXPECT_TRUE(graph.needUpdate);
  app().advance(0.6);
  EXPECT_FALSE(graph.needUpdate) << "redrawn once the window stopped moving";
}

TEST_F(TemperatureHistoryScreenTest, RowsShowTheValueInTheScreensUnitAndZeroAsAPlaceholder) {
  struct Case {
    double celsius;
    bool inCelsius;
    const char* shown;
  };
  auto model = vantaline::HistoryTemperatureViewModel::create();
  auto cell = std::make_shared<HistoryTemperatureTableViewCell>();
  cell->historyTemperatureViewModel = model;
  for (const auto& c : {Case{37.0, false, "98.6"}, Case{37.0, true, "37"}, Case{0, true, "--"},
                        Case{0, false, "32"}}) {
    SCOPED_TRACE(c.shown);
    model->temperatureUnitInCelsius = c.inCelsius;
    auto r = reading(2023, 11, 14, 8, 0, c.celsius);
    r.setAppData("Ah");
    cell->setTemperatureReading(r);
    EXPECT_EQ(cell->temperatureValueLabel->text(), c.shown);
    EXPECT_NE(cell->timeLabel->text(), "--") << "date and time still shown";
    EXPECT_TRUE(cell->appleHealthDataView->isHidden()) << "only \"AH\" marks Apple Health";
  }
  // A reused row that becomes the placeholder.
  cell->setTemperatureReading(std::nullopt);
  EXPECT_EQ(cell->timeLabel->text(), "--");
  EXPECT_EQ(cell->temperatureValueLabel->text(), "--");
  EXPECT_TRUE(cell->manualReadingLabel->isHidden());
}

// The list's rows, a reading's and the empty list's "--" alike, stand under the heading: the
// time under "Time", the value under the temperature and its unit, both on the row's middle. In
// Arabic the heading reads from the right, and so do the rows: the time is the right-hand column.
// The header's chart/list control keeps its icon right before its text: at the text's left in
// English, at its right in Arabic.
TEST_F(TemperatureHistoryScreenTest, RowsStandCentredUnderTheirHeadings) {
  const auto centreIn = [](const platform::ui::Label& label, const platform::ui::View& window) {
    const auto drawn = label.drawnTextRect();
    return label.convertPointTo({drawn.midX(), drawn.midY()}, &window);
  };
  bool first = true;
  for (bool empty : {true, false}) {
    for (bool inArabic : {false, true}) {
      SCOPED_TRACE(std::string(empty ? "the placeholder row" : "a reading's row") +
                   (inArabic ? ", in Arabic" : ", in English"));
      if (!first) {
        TearDown();
        arabic = inArabic;
        SetUp();
      }
      first = false;
      if (!empty)
        storeReadings({reading(2023, 11, 14, 9, 0, 36.8)});
      ASSERT_EQ(platform::ui::View::defaultSemanticContentAttribute() ==
                    platform::ui::SemanticContentAttribute::forceRightToLeft,
                inArabic);
      auto screen = open();
      ASSERT_TRUE(screen);
      auto& window = *delegate_->window();
      auto& table = *screen->readingsTableView;
      auto header = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableHeader>(
          table.headerViewForSection(0));
      ASSERT_TRUE(header);
      auto row = std::dynamic_pointer_cast<HistoryTemperatureTableViewCell>(
          table.cellForRow(platform::ui::IndexPath{0, 0}));
      ASSERT_TRUE(row) << "the first row is in sight";
      ASSERT_EQ(row->timeLabel->text() == "--", empty);
      EXPECT_EQ(header->timeLabel->text(), localized("def_time_label"));
      ASSERT_TRUE(platform::ui::snapshot(
          window,
          gallery(std::string(empty ? "list-placeholder" : "list-row") + (inArabic ? "-ar" : ""))));
      const auto time = centreIn(*row->timeLabel, window);
      const auto value = centreIn(*row->temperatureValueLabel, window);
      const auto timeTitle = centreIn(*header->timeLabel, window);
      EXPECT_EQ(timeTitle.x > window.bounds().midX(), inArabic);
      EXPECT_NEAR(time.x, timeTitle.x, 2);
      EXPECT_NEAR(value.x, centreIn(*header->weightLabel, window).x, 2);
      EXPECT_NEAR(value.x, centreIn(*header->weightUnitLabel, window).x, 2);
      const auto rowFrame = row->convertRectTo(row->bounds(), &window);
      EXPECT_NEAR(time.y, rowFrame.midY(), 2);
      EXPECT_NEAR(value.y, rowFrame.midY(), 2);

      const auto& control = *screen->temperatureHeaderView;
      // The switch's marks write the units as the list's heading does.
      EXPECT_EQ(control.celsiusLabel->text(), header->weightUnitLabel->text());
      EXPECT_EQ(control.fahrenheitLabel->text(), localized("temperature_fahrenheit_symbol"));
      EXPECT_FALSE(control.celsiusLabel->textIsCut());
      EXPECT_FALSE(control.fahrenheitLabel->textIsCut());
      const auto icon = control.selectionViewImageView->convertRectTo(
          control.selectionViewImageView->bounds(), &window);
      const auto& title = *control.selectionViewLabel;
      const auto drawn = title.convertRectTo(title.drawnTextRect(), &window);
      ASSERT_FALSE(drawn.isEmpty());
      EXPECT_FALSE(title.textIsCut()) << "the chart switch's whole word: " << title.text();
      const double gap = inArabic ? icon.minX() - drawn.maxX() : drawn.minX() - icon.maxX();
      EXPECT_GE(gap, 0) << "the icon stands before the text";
      EXPECT_LE(gap, 8) << "the icon stands against the text";
    }
  }
}

TEST_F(TemperatureHistoryScreenTest, AFailedDeletionKeepsTheRowAndSaysSo) {
  storeReadings({reading(2023, 11, 13, 8, 0, 36.4), reading(2023, 11, 14, 8, 0, 36.6)});
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->viewModel->historyTempReadings.size(), 2u);
  standIn_->clearJournal();
  screen->deleteSwipeButtonTapped(platform::ui::IndexPath{0, 0},
                                  screen->viewModel->historyTempReadings[0]);
  app().settle();
  {
    FullDisk full;
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  }
  app().advance(1);
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_EQ(screen->viewModel->historyTempReadings.size(), 2u) << "the row stays";
  EXPECT_TRUE(screen->selectedTempData);
  for (const auto& record : stored())
    EXPECT_FALSE(record.isDelete());
  settleRunLoop(app(), 5);
  EXPECT_FALSE(requestedPath("POST /v2/sync/temp"));
  EXPECT_TRUE(screen->historyTemperatureCompressedGraphView->isUserInteractionEnabled());
}

TEST_F(TemperatureHistoryScreenTest, DeletingTheOnlyReadingLeavesThePlaceholderAndQueuesAnUpload) {
  storeReadings({reading(2023, 11, 14, 8, 0, 36.6)});
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->viewModel->historyTempReadings.size(), 1u);
  standIn_->clearJournal();
  screen->deleteSwipeButtonTapped(platform::ui::IndexPath{0, 0},
                                  screen->viewModel->historyTempReadings[0]);
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].isDelete());
  EXPECT_FALSE(records[0].isHealthAppSynced());
  app().advance(1);
  EXPECT_TRUE(screen->viewModel->historyTempReadings.empty());
  EXPECT_EQ(screen->readingsTableView->numberOfRowsInSection(0), 1);
  auto placeholder = row(*screen, 0);
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->temperatureValueLabel->text(), "--");
  EXPECT_EQ(placeholder->timeLabel->text(), "--");
  EXPECT_TRUE(placeholder->rightButtons().empty());
  settleRunLoop(app(), 10);
  EXPECT_TRUE(requestedPath("POST /v2/sync/temp"));
  EXPECT_FALSE(screen->selectedTempData);
}

TEST_F(TemperatureHistoryScreenTest, ANegativeAnswerKeepsTheReadingAndABloodPressureItemIsIgnored) {
  storeReadings({reading(2023, 11, 14, 8, 0, 36.6)});
  auto screen = open();
  ASSERT_TRUE(screen);
  screen->deleteSwipeButtonTapped(platform::ui::IndexPath{0, 0},
                                  screen->viewModel->historyTempReadings[0]);
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_no")));
  EXPECT_TRUE(screen->selectedTempData) << "remembered for the next confirmation";
  EXPECT_EQ(screen->viewModel->historyTempReadings.size(), 1u);
  // Another history's reading in the notification: no pop-up.
  platform::NotificationCenter::defaultCenter().post(
      "deleteReadingAction", platform::Value(),
      platform::Value(platform::Dictionary{{"selectedItem", platform::Value(int64_t{3})}}));
  app().settle();
  EXPECT_FALSE(shownAlert());
  // Without user info it asks again for the remembered reading.
  platform::NotificationCenter::defaultCenter().post("deleteReadingAction");
  app().settle();
  EXPECT_TRUE(shownAlert());
}

// The screen's own actions are counted under their names, and the list view is kept.
TEST_F(TemperatureHistoryScreenTest, TheScreensActionsAreCountedUnderTheirNames) {
  storeReadings(daily(3));
  auto screen = open();
  ASSERT_TRUE(screen);
  screen->openCustomRangeEntry();
  for (bool expanded : {true, false})
    platform::NotificationCenter::defaultCenter().post("temperatureGraphExpand",
                                                       platform::Value(expanded));
  app().advance(1);
  screen->chartListSelectionChanged();
  app().advance(1);
  screen->deleteSwipeButtonTapped(platform::ui::IndexPath{0, 0},
                                  screen->viewModel->historyTempReadings[0]);
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  app().advance(1);
  const auto names = actionNames();
  for (const char* action :
       {"HISTORY_TEMPERATURE_CUSTOM_TAB_CALENDAR_ACTION", "HISTORY_TEMPERATURE_EXPAND_GRAPH_ACTION",
        "HISTORY_TEMPERATURE_COLLAPSE_GRAPH_ACTION", "HISTORY_TEMPERATURE_LIST_TAP_ACTION",
        "HISTORY_TEMPERATURE_DELETE_ACTION", "HISTORY_TEMPERATURE_DELETE_YES_POPUP_ACTION"})
    EXPECT_NE(std::find(names.begin(), names.end(), action), names.end()) << action;
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("temperatureHistoryViewTypeList"));
}

// The share button in the list reports the readings on show: from the bottom visible row's (the
// oldest on show) to the top one's, each at its own wall time; on the graph, the graph's range.
TEST_F(TemperatureHistoryScreenTest, ShareReportsTheListsVisibleReadingsOrTheGraphsRange) {
  auto shared = [&]() -> std::shared_ptr<vantaline::ShareReportOptionsViewController> {
    app().settle();
    auto top = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
        nav_->topViewController());
    if (top)
      nav_->popViewController(false);
    app().settle();
    return top;
  };
  storeReadings(daily(20));
  platform::UserDefaults::standard()->setBool(true, "temperatureHistoryViewTypeList");
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->graphView->isHidden());
  const auto& rows = screen->viewModel->historyTempReadings;
  ASSERT_GE(rows.size(), 9u) << "the first page";
  auto& table = *screen->readingsTableView;
  table.setFrame(
      {0, 0, 375, table.rectForRow({0, 8}).origin.y - table.rectForRow({0, 2}).origin.y - 1});
  table.setContentOffset({0, table.rectForRow({0, 2}).origin.y});
  table.layoutIfNeeded();
  const auto visible = table.indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  const auto newest = rows[static_cast<size_t>(visible.front().row)];
  const auto oldest = rows[static_cast<size_t>(visible.back().row)];
  ASSERT_LT(oldest.startDate(), newest.startDate());
  screen->shareAction();
  auto options = shared();
  ASSERT_TRUE(options && options->startDate && options->endDate);
  EXPECT_EQ(options->viewType, vantaline::ShareType::Temperature);
  // The readings' own moments (their wall clocks written as GMT stood 9 hours later, an evening
  // reading on the next day).
  EXPECT_EQ(static_cast<int64_t>(options->startDate->timeIntervalSince1970),
            oldest.startDate() / 1000);
  EXPECT_EQ(static_cast<int64_t>(options->endDate->timeIntervalSince1970),
            newest.startDate() / 1000);

  ASSERT_TRUE(app().tap(screen->temperatureHeaderView->selectionViewButton));
  app().advance(1);
  ASSERT_FALSE(screen->graphView->isHidden());
  screen->shareAction();
  options = shared();
  ASSERT_TRUE(options && options->startDate && options->endDate);
  EXPECT_EQ(*options->startDate, screen->viewModel->readingStartDate);
  EXPECT_EQ(*options->endDate, screen->viewModel->readingEndDate);
}

TEST_F(TemperatureHistoryScreenTest, PullingPastTheEndPagesByThePeriodsThreshold) {
  auto screen = open();
  ASSERT_TRUE(screen);
  for (auto [count, grows] : std::vector<std::pair<int, bool>>{{40, false}, {120, true}}) {
    SCOPED_TRACE(count);
    auto& vm = *screen->viewModel;
    vm.fetchType = vantaline::ReadingFetchType::weekly;
    vm.tempReadingsList = daily(count);
    vantaline::HistoryTemperatureViewModel::sortNewestFirst(vm.tempReadingsList);
    vm.readings.clear();
    vm.pageIndex = 0;
    vm.isPaging = false;
    vm.loadNextPage();
    vm.historyTempReadings = vm.readings;
    const size_t before = vm.historyTempReadings.size();
    auto& table = *screen->readingsTableView;
    table.reloadData();
    table.setContentOffset(platform::ui::Point(0, table.contentSize().height + 10));
    screen->scrollViewDidScroll(table);
    EXPECT_EQ(vm.historyTempReadings.size() > before, grows);
  }
}

TEST_F(TemperatureHistoryScreenTest, FiltersWithoutALoadDoNotLeaveTheIndicatorUp) {
  auto screen = open();
  ASSERT_TRUE(screen);
  for (auto type :
       {vantaline::DateSelectionType::custom, vantaline::DateSelectionType::halfYearly}) {
    screen->didSelectDateSelectionType(type);
    app().advance(1);
    EXPECT_FALSE(screen->isLoadingIndicatorShown());
  }
}

// The header's List row follows the filter buttons at once where the filter has no periods to
// step through (Day, Year), and sits under the strip of weeks or months where it has.
TEST_F(TemperatureHistoryScreenTest, TheListRowFollowsTheFiltersWithoutAnEmptyStripBetween) {
  storeReadings(daily(60));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto& bar = *screen->customDateSelectionView;
  struct Case {
    const char* name;
    std::shared_ptr<platform::ui::Button> button;
    double strip;  // the room between the buttons and the header, in points
  };
  const std::vector<Case> cases = {
      {"week", bar.weeklyButton, 50},
      {"month", bar.monthlyButton, 50},
      {"year", bar.yearlyButton, 0},
      {"day", bar.allButton, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(app().tap(c.button));
    app().advance(1);
    const auto buttons = c.button->convertRectTo(c.button->bounds(), nullptr);
    auto header = screen->temperatureHeaderView;
    const auto list = header->convertRectTo(header->bounds(), nullptr);
    EXPECT_NEAR(list.minY() - buttons.maxY(), c.strip, 1);
    const int periods = bar.calendarCollectionView->numberOfItemsInSection(0);
    EXPECT_EQ(periods > 0, c.strip > 0) << periods << " periods in the strip";
  }
}

TEST_F(TemperatureHistoryScreenTest, GuideLinesAndMarginsFollowTheReadingsInView) {
  for (auto [difference, margin] :
       std::vector<std::pair<double, double>>{{3, 5}, {60, 12}, {104, 20}, {105, 20}})
    EXPECT_EQ(vantaline::Utilities::graphAxisStep(difference, 0), margin) << difference;

  storeReadings({reading(2023, 11, 13, 8, 0, 36.2), reading(2023, 11, 14, 8, 0, 38.0)});
  auto screen = open();
  ASSERT_TRUE(screen);
  app().advance(2);
  auto& graph = *screen->historyTemperatureCompressedGraphView;
  const auto& axis = *graph.chartView->leftAxis();
  // 36.2 − 5 to 38 + 5 widened to round lines 5 apart.
  EXPECT_DOUBLE_EQ(axis.axisMinimum(), 30);
  EXPECT_DOUBLE_EQ(axis.axisMaximum(), 45);
  EXPECT_EQ(graph.limitLineValue, (std::vector<double>{30, 35, 40, 45}));
  EXPECT_EQ(axis.limitLines().size(), 4u);
  // Axis 31 to 43: steps of 2 would take seven; 5 is the smallest round step within six.
  EXPECT_EQ(vantaline::HistoryTemperatureCompressedGraphView::guideScale(31, 43).ticks(),
            (std::vector<double>{30, 35, 40, 45}));
  // A percentage never passes 100.
  EXPECT_EQ(vantaline::HistoryTemperatureCompressedGraphView::guideScale(90, 103, 100).ticks(),
            (std::vector<double>{90, 92, 94, 96, 98, 100}));
}

// The newest point's tooltip shows once the graph scrolled to it, and a selected point keeps its
// tooltip through the redraw that follows a scroll.
TEST_F(TemperatureHistoryScreenTest, TheSelectedPointKeepsItsTooltipThroughTheRedraws) {
  storeReadings(daily(20));
  auto screen = open();
  ASSERT_TRUE(screen);
  auto& graph = *screen->historyTemperatureCompressedGraphView;
  ASSERT_TRUE(graph.highLightedChartEntry);
  EXPECT_TRUE(graph.chartView->valuesToHighlight()) << "the newest point shows its tooltip";
  graph.chartView->moveViewToX(graph.chartView->lowestVisibleX() - 1);
  app().advance(0.6);
  ASSERT_TRUE(graph.needUpdate);
  app().advance(0.6);
  EXPECT_FALSE(graph.needUpdate) << "redrawn once the window stopped moving";
  ASSERT_TRUE(graph.highLightedChartEntry);
  EXPECT_TRUE(graph.chartView->valuesToHighlight()) << "the selection still shows its tooltip";
}

}  // namespace
}  // namespace apptest::temperature
