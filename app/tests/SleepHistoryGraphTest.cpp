// The sleep history's bar graph, its marker and formatters, the day rows and the night analysis
// on the started app (US region, signed in, Tokyo, Thursday 10 December 2026): the axis maxima
// and the single goal label, the x labels of the nights' end days, taps on and beside the bars,
// paging on a pan, the welcome and no-data states, the row texts and the analysis total. A
// month's chart is drawn into build/app/gallery/SleepHistory-MonthWithGaps.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "history/GraphToolTips.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "tests/ChartLabelSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/SleepHistoryTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistoryIndividualDayTableViewCell.h"
#include "vitals/sleep/history/SleepHistorySleepAnalysisGraphViewController.h"

namespace apptest {
namespace {

using namespace vantaline;

std::shared_ptr<SleepHistoryGraphView> graphFor(
    const std::shared_ptr<SleepHistoryViewModel>& model) {
  auto graph = std::make_shared<SleepHistoryGraphView>(platform::ui::Rect(0, 0, 375, 300));
  graph->setUpChart();
  graph->viewModel = model;
  graph->update(model->barChartDataEntries, model->singleSleepViewModels, model->graphHighLights);
  graph->layoutIfNeeded();
  return graph;
}

// Draws the view into build/app/gallery/SleepHistory-<name>.png for a person to look at.
void picture(platform::ui::View& view, const std::string& name) {
  writeGalleryPicture(view, "SleepHistory-" + name + ".png");
}

TEST_F(SleepHistoryTest, TheAxisReachesTheLongestNightOrAMultipleOfTheGoal) {
  struct Case {
    const char* name;
    bool extended;
    std::vector<int> minutes;
    int64_t goal;
    double maximum;
  };
  const Case cases[] = {
      {"compact: the longest night", false, {420, 495}, 480, 495},
      {"compact: the goal above the nights", false, {300}, 480, 480},
      {"extended: three goals hold 1000", true, {1000, 300}, 480, 1440},
      {"extended: two goals hold 700", true, {700}, 480, 960},
      {"extended without a goal", true, {700}, 0, 700},
      {"compact: a cloud night of 10^9 minutes", false, {1'000'000'000}, 480, 1440},
      {"extended: a cloud night of 10^9 minutes", true, {1'000'000'000}, 480, 1440},
      {"extended: a huge goal", true, {300}, 1'000'000'000, 2880},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SleepHistoryViewModel::Night> nights;
    for (int minutes : c.minutes)
      nights.push_back(bar(minutes / 60, minutes % 60, c.goal));
    SleepHistoryViewModel model;
    model.userGoals = nights.front()->userGoals;
    EXPECT_EQ(sleepHistoryAxisMaximum(nights, &model, c.extended), c.maximum);
  }
  EXPECT_EQ(sleepHistoryAxisMaximum({}, nullptr, false), 0);
  EXPECT_EQ(drawnSleepMinutes(*bar(std::nullopt, 45)), 45) << "no hours: the minutes";
  EXPECT_EQ(drawnSleepMinutes(*bar(7, std::nullopt)), 420) << "no minutes: whole hours";
}

TEST_F(SleepHistoryTest, TheCompactGraphLabelsOnlyTheGoalAndDrawsADashedGoalLine) {
  storeGoal(480);
  storeNights({420, 495});
  auto model = std::make_shared<SleepHistoryViewModel>();
  model->loadReadings();
  auto graph = graphFor(model);
  auto& axis = *graph->historyGraphView->leftAxis();
  EXPECT_EQ(axis.axisMaximum(), 495);
  auto& formatter = *axis.valueFormatter();
  const std::string goalLabel = localized("def_goal") + " \n" +
                                model->singleSleepViewModels.front()->userGoalTimeLimitLineText;
  EXPECT_EQ(formatter.stringForValue(480, axis), goalLabel);
  for (double other : {0.0, 479.0, 481.0, 495.0})
    EXPECT_EQ(formatter.stringForValue(other, axis), "") << other;
  ASSERT_EQ(axis.limitLines().size(), 1u);
  const auto& line = *axis.limitLines().front();
  EXPECT_EQ(line.limit, 480);
  EXPECT_EQ(line.lineDashLengths, (std::vector<double>{3, 2}));
  EXPECT_EQ(line.lineColor, colorFromHexString("#0A1F44", 1));
  EXPECT_DOUBLE_EQ(graph->historyGraphView->barData()->barWidth, 0.75);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<HistorySleepGraphToolTipView>(graph->historyGraphView->marker()));
  EXPECT_EQ(graph->historyGraphView->highlighted().size(), 2u);
}

// The compact chart gives every night one slot of the axis: a month's bars fill the chart without
// an empty slot at either end, its latest four in view; a week's chart holds the week's seven
// days, each labelled, every night's bar on its own day (this week: Sunday 6 to Saturday 12
// December); every bubble in view stands clear of its neighbours with its text whole, on two
// lines where a slot is too narrow for one.
TEST_F(SleepHistoryTest, TheCompactBarsFillTheChartAndTheirBubblesFitTheirSlots) {
  struct Case {
    const char* name;
    int64_t nights;  // the latest ending this morning
    ReadingFetchType period;
    bool previous;
    size_t inView;
    int lines;
    std::vector<int> weekDays;  // the days of the week the bars stand on; none for a month
  };
  const Case cases[] = {
      {"this week's two nights, on two lines", 2, ReadingFetchType::weekly, false, 2, 2, {3, 4}},
      {"last week's seven nights, on two lines",
       12,
       ReadingFetchType::weekly,
       true,
       7,
       2,
       {0, 1, 2, 3, 4, 5, 6}},
      {"the month's latest four of nine nights", 9, ReadingFetchType::monthly, false, 4, 1, {}},
  };
  storeGoal(420);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removeNights();
    std::vector<int64_t> minutes;
    for (int64_t i = 0; i < c.nights; ++i)
      minutes.push_back(425 + 5 * i);
    storeNights(minutes);
    auto model = std::make_shared<SleepHistoryViewModel>();
    model->readingFetchType = c.period;
    model->setDateWindow(c.period);
    if (c.previous)
      model->showPreviousPeriod();
    model->loadReadings();
    auto graph = graphFor(model);
    auto& chart = *graph->historyGraphView;
    const auto drawn = drawnBarChart(chart, colorFromHexString("#0A1F44", 1),
                                     platform::graphics::Color::whiteColor(), 6);
    if (c.weekDays.empty())
      expectBarsFillThePlot(chart, drawn);
    else
      expectBarsOnSlots(chart, drawn, c.weekDays, 7);
    expectBubblesApartAndWhole(drawn, c.inView);
    for (const auto& text : drawn.texts)
      EXPECT_EQ(text.lineCount, c.lines) << text.text;
    EXPECT_EQ(apptest::drawnXAxisLabels(chart).size(), c.weekDays.empty() ? c.inView : 7)
        << "a day under every bar, and under every day of a week";
  }
}

// A month's and a custom range's compact charts hold every day of the period, one slot each in
// order, each night's bar on the day it ended, the days without a night as empty slots: the view
// opens on the latest night's day as its rightmost slot and pans back to the period's first day.
TEST_F(SleepHistoryTest, AMonthsOrARangesBarsStandOnTheirDaysAmongEveryDayOfThePeriod) {
  // Midnight in Tokyo at the start of 10 December 2026.
  const double today = static_cast<double>(kThisMorningMs / 1000) - (6 * 3600 + 40 * 60);
  const auto day = [today](int fromToday) { return platform::Date(today + fromToday * 86'400.0); };
  struct Case {
    const char* name;
    ReadingFetchType period;
    std::vector<int64_t> daysBack;  // the nights, each ending that many days before this morning
    int days;                       // in the period
    std::vector<double> xs;         // the bars, their day's place in the period from 1
    std::vector<std::string> latest, first;  // the labels in view at the latest night, at the start
    std::vector<int> firstBars;              // the slots in view at the start that hold a bar
  };
  const Case cases[] = {
      {"this month, 1, 4, 9 and 10 December",
       ReadingFetchType::monthly,
       {9, 6, 1, 0},
       31,
       {1, 4, 9, 10},
       {"Dec 07", "Dec 08", "Dec 09", "Dec 10"},
       {"Dec 01", "Dec 02", "Dec 03", "Dec 04"},
       {0, 3}},
      {"20 November to 5 December, nights of 21 and 24 November and 2 December",
       ReadingFetchType::custom,
       {19, 16, 8},
       16,
       {2, 5, 13},
       {"Nov 29", "Nov 30", "Dec 01", "Dec 02"},
       {"Nov 20", "Nov 21", "Nov 22", "Nov 23"},
       {1}},
  };
  storeGoal(420);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removeNights();
    for (const int64_t back : c.daysBack) {
      auto made = night(kThisMorningMs - back * kDayMs, 430);
      store(made);
    }
    auto model = std::make_shared<SleepHistoryViewModel>();
    model->readingFetchType = c.period;
    model->setDateWindow(c.period);
    if (c.period == ReadingFetchType::custom)
      model->setCustomDateRange(day(-20), platform::Date(day(-4).timeIntervalSince1970 - 1));
    model->loadReadings();
    ASSERT_EQ(model->barChartDataEntries->dataSetCount(), 2u);
    std::vector<double> xs;
    for (const auto& entry : model->barChartDataEntries->dataSet(1)->entries())
      xs.push_back(entry->x);
    EXPECT_EQ(xs, c.xs) << "each bar on its night's day";
    auto graph = graphFor(model);
    auto& chart = *graph->historyGraphView;
    EXPECT_EQ(chart.xAxis()->axisMaximum(), c.days + 0.5) << "every day of the period";
    if (c.period == ReadingFetchType::monthly)
      picture(*graph, "MonthWithGaps");
    ASSERT_TRUE(platform::ui::snapshotImage(chart));
    EXPECT_EQ(apptest::drawnXAxisLabels(chart), c.latest);
    EXPECT_NEAR(chart.highestVisibleX(), c.xs.back() + 0.5, 0.01) << "the latest night rightmost";
    chart.moveViewToX(chart.xAxis()->axisMinimum());
    const auto drawn = drawnBarChart(chart, colorFromHexString("#0A1F44", 1),
                                     platform::graphics::Color::whiteColor(), 6);
    EXPECT_EQ(apptest::drawnXAxisLabels(chart), c.first);
    expectBarsOnSlots(chart, drawn, c.firstBars, 4);
  }
}

TEST_F(SleepHistoryTest, XLabelsNameEachNightsEndDayInItsOwnZone) {
  // The first night ends at 23:30 in UTC on the 9th: the 10th in Tokyo, the 9th in London.
  auto tokyo = std::make_shared<SingleSleepViewModel>();
  tokyo->sleepEndTime = platform::Date(1'796'859'000);
  tokyo->timezone = 32400;
  auto london = std::make_shared<SingleSleepViewModel>(*tokyo);
  london->timezone = 0;
  SleepHistoryXValueFormatter formatter({tokyo, london, tokyo});
  platform::charts::XAxis axis;
  EXPECT_EQ(formatter.stringForValue(1, axis), "Dec 10");
  EXPECT_EQ(formatter.stringForValue(2.6, axis), "Dec 09");
  for (double off : {0.0, 4.0, -1.0})
    EXPECT_EQ(formatter.stringForValue(off, axis), "") << off;
  useSleepHistory("EXTENDED");
  EXPECT_EQ(formatter.stringForValue(1, axis), "") << "the extended graph has no x labels";
}

// The marker writes a night's length as every other sleep duration is written ("7h 5min", as the
// goal's "8h"), never as a clock's "7:05".
TEST_F(SleepHistoryTest, TheMarkerWritesHoursAndMinutes) {
  const std::pair<double, std::optional<std::string>> cases[] = {
      {425, "7h 5min"}, {59, "59min"}, {600, "10h"}, {425.9, "7h 5min"}, {NAN, std::nullopt}};
  HistorySleepGraphToolTipView marker(colorFromHexString("#0A1F44", 1), fontNamed("Lato-Bold", 11),
                                      platform::graphics::Color::whiteColor(), graphToolTipInsets);
  for (const auto& [minutes, text] : cases) {
    SCOPED_TRACE(minutes);
    marker.refreshContent(std::make_shared<platform::charts::BarEntry>(1, minutes), {});
    EXPECT_EQ(marker.label, text);
    if (!text)
      continue;
    // The box holds the text with room on both sides.
    const double textWidth =
        platform::graphics::AttributedString(
            *text, platform::graphics::TextAttributes(fontNamed("Lato-Bold", 11),
                                                      platform::graphics::Color::whiteColor()))
            .size()
            .width;
    EXPECT_GE(marker.markerSize.width, textWidth + 12);
  }
}

// Extended: a tap inside a bar reports its night once; above the bar or between bars nothing.
TEST_F(SleepHistoryTest, ATapOnABarReportsItsNight) {
  useSleepHistory("EXTENDED");
  storeGoal(480);
  storeNights({300, 420, 600});
  auto model = std::make_shared<SleepHistoryViewModel>();
  model->loadReadings();
  auto graph = graphFor(model);
  std::vector<SleepHistoryViewModel::Night> reported;
  graph->barClickActionBlock = [&](const SleepHistoryViewModel::Night& night) {
    reported.push_back(night);
  };
  auto& chart = *graph->historyGraphView;
  chart.moveViewToX(0);
  graph->layoutIfNeeded();
  const auto left = platform::charts::AxisDependency::left;
  const auto inside = chart.pixelForValues(2, 100, left);
  const auto above = chart.pixelForValues(2, 430, left);
  const auto between = chart.pixelForValues(2.5, 100, left);
  graph->chartTappedAt(above);
  graph->chartTappedAt(between);
  EXPECT_TRUE(reported.empty());
  graph->chartTappedAt(inside);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported.front(), model->singleSleepViewModels[1]);
}

// Panning to the first bars loads the next page and keeps the bars in view; with everything
// loaded nothing more is paged.
TEST_F(SleepHistoryTest, PanningToTheOldestBarsPagesOnce) {
  useSleepHistory("EXTENDED");
  storeNights(std::vector<int64_t>(120, 420));
  auto model = std::make_shared<SleepHistoryViewModel>();
  model->loadReadings();
  auto graph = graphFor(model);
  auto& chart = *graph->historyGraphView;
  EXPECT_NEAR(chart.visibleXRange(), 4, 1e-9) << "four bars fill the width";
  chart.moveViewToX(0);
  graph->chartTranslated(chart, 10, 0);
  EXPECT_EQ(model->dataEntries.size(), 100u);
  EXPECT_NEAR(chart.lowestVisibleX(), 50, 1) << "the bars looked at stay in view";
  chart.moveViewToX(0);
  graph->chartTranslated(chart, 10, 0);
  EXPECT_EQ(model->dataEntries.size(), 120u);
  chart.moveViewToX(0);
  graph->chartTranslated(chart, 10, 0);
  EXPECT_EQ(model->dataEntries.size(), 120u);
}

TEST_F(SleepHistoryTest, WelcomeWithoutNightsAndNoDataOutsideThePeriod) {
  auto empty = std::make_shared<SleepHistoryViewModel>();
  empty->loadReadings();
  auto graph = graphFor(empty);
  EXPECT_FALSE(graph->noHistoryDataView->isHidden()) << "never recorded";
  EXPECT_EQ(graph->noHistoryDataView->welcomeTitleLabel->text(),
            localized("no_sleep_recorded_label"));
  EXPECT_EQ(graph->historyGraphView->noDataText, "");

  storeNights({420});
  auto model = std::make_shared<SleepHistoryViewModel>();
  model->showPreviousPeriod();
  model->loadReadings();
  graph->update(model->barChartDataEntries, model->singleSleepViewModels, model->graphHighLights);
  EXPECT_TRUE(graph->noHistoryDataView->isHidden());
  EXPECT_EQ(graph->historyGraphView->noDataText, localized("chart_no_data_text"));
}

// --- the day row

TEST_F(SleepHistoryTest, RowTextsOfTotalsAndMovementTimes) {
  const std::string hrs = localized("def_hrs"), min = localized("def_min");
  const std::pair<std::optional<int64_t>, SleepMinutesTexts> minutes[] = {
      // Written as the total is, the unit label empty.
      {0, {"0" + min, ""}},
      {59, {"59" + min, ""}},
      {60, {"1" + localized("def_hr"), ""}},
      {65, {"1" + localized("def_hr") + " 5" + min, ""}},
      {std::nullopt, {"--", ""}}};
  for (const auto& [value, texts] : minutes)
    EXPECT_EQ(sleepMinutesTexts(value), texts) << value.value_or(-1);
  const std::string total = localized("overview_total_sleep_time");
  EXPECT_EQ(sleepHistoryTotalText(*bar(7, 5)), total + ": 7" + hrs + " 5" + min);
  EXPECT_EQ(sleepHistoryTotalText(*bar(std::nullopt, 5)), total + ": --");
}

TEST_F(SleepHistoryTest, AMovementPopUpUsesTheLevelTextInTheASRegionOnly) {
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {"JP", true}, {"DE", false}, {"US", false}, {std::nullopt, false}, {"ZZ", false}};
  for (const auto& [country, levelText] : cases) {
    SCOPED_TRACE(country.value_or("none"));
    const std::string key = sleepMovementInfoMessageKey(SleepMovementInfo::highMovement, country);
    if (levelText)
      EXPECT_EQ(key.rfind("High movement corresponds to Restless level \"2\"", 0), 0u) << key;
    else
      EXPECT_EQ(key, "high_movement_hint_message");
  }
}

TEST_F(SleepHistoryTest, ARowOpensClosesAndOffersItsAnalysis) {
  SleepHistoryIndividualDayTableViewCell cell;
  cell.configure();  // no night: nothing
  EXPECT_EQ(cell.totalSleepTimeValueLabel->text(), "");
  int reloads = 0, analyses = 0;
  cell.collapseClickActionBlock = [&] { ++reloads; };
  cell.sleepAnalysisButtonClickActionBlock = [&] { ++analyses; };
  cell.viewModel = std::make_shared<SingleSleepViewModel>();  // the placeholder
  cell.configure();
  EXPECT_TRUE(cell.dropDownView->isHidden());
  EXPECT_EQ(cell.goalAchievedValuelabel->text(), "--");
  EXPECT_EQ(cell.sleepStartTimeLabel->text(), "--");
  EXPECT_EQ(cell.awakeTimeValueLabel->text(), "--");
  cell.openSleepAnalysis();
  EXPECT_EQ(analyses, 0) << "no chart entries";
  cell.toggleExpanded();
  EXPECT_TRUE(cell.viewModel->isCollapseOpen);
  EXPECT_EQ(reloads, 1);
  cell.configure();
  EXPECT_FALSE(cell.dropDownView->isHidden());
  cell.viewModel->sleepDataChartEntries = {{0, 3}, {1, 3}};
  cell.openSleepAnalysis();
  EXPECT_EQ(analyses, 1);
  EXPECT_EQ(SleepHistoryIndividualDayTableViewCell::rowHeight(true), 255);
  EXPECT_EQ(SleepHistoryIndividualDayTableViewCell::rowHeight(false), 95);
}

TEST_F(SleepHistoryTest, TheAnalysisTotalAppendsOnlyTheNonZeroParts) {
  const std::string label = localized("total_sleep_time_value_label") + " ";
  const std::string hrs = localized("def_hrs"), min = localized("def_min");
  EXPECT_EQ(sleepAnalysisTotalText(bar(7, 5).get()), label + "7" + hrs + " 5" + min);
  EXPECT_EQ(sleepAnalysisTotalText(bar(8, 0).get()), label + "8" + hrs);
  EXPECT_EQ(sleepAnalysisTotalText(bar(0, 40).get()), label + "40" + min);
  EXPECT_EQ(sleepAnalysisTotalText(bar(std::nullopt, 40).get()), label + "--");
  EXPECT_EQ(sleepAnalysisTotalText(nullptr), label + "--");
}

}  // namespace
}  // namespace apptest
