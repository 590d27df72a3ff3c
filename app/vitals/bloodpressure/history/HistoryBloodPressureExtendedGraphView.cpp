/*
 * Draws the loaded readings as a chart and pages older ones in as the user drags left. An index
 * into the model's readings serves as the x position throughout, so points and day labels must
 * follow the order of that list. updateChart sets the axes and data, and updateNoReadingsView
 * decides whether the chart or the empty state shows, so a change of readings needs both calls. A
 * drag goes through chartTranslated to handleChartTranslation, which asks the model for a page,
 * makes both calls and restores the scroll position.
 */
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"

#include <algorithm>
#include <cmath>

#include "base/AppLanguage.h"
#include "history/CompressedGraphHelpers.h"
#include "history/GraphToolTips.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"

namespace vantaline {

namespace {

using platform::charts::EntryPtr;
using platform::ui::Rect;

constexpr double kButtonRow = 28;
// Padding for the limits updateChart sets. The pulse graph keeps them, while for blood pressure
// configureYAxis replaces them with limits padded by kAxisMargin.
constexpr double kFirstPassMargin = 50;
constexpr double kAxisMargin = 35;
constexpr const char* kGoalLineColor = "#C9CBCF";

std::shared_ptr<platform::charts::LineDataSet> lineSet(std::vector<EntryPtr> entries,
                                                       const char* label) {
  auto set = std::make_shared<platform::charts::LineDataSet>(std::move(entries), label);
  set->axisDependency = platform::charts::AxisDependency::left;
  set->setColor(platform::graphics::Color::black());
  set->lineWidth = 3;
  set->fillAlpha = 1;
  set->valueTextColor = platform::graphics::Color::clear();
  set->drawFilledEnabled = false;
  set->setDrawHighlightIndicators(false);
  set->mode = platform::charts::LineMode::horizontalBezier;
  return set;
}

// Under each reading's point, its time of day, and under the time its day ("Wed 8"). A day's
// later readings leave the day to the first one, unless that one has scrolled out of view on
// the left: each day in view is named once, and every reading tells when it was taken.
class HistoryBloodPressureExtendedGraphViewDays : public platform::charts::AxisValueFormatter {
 public:
  HistoryBloodPressureExtendedGraphViewDays(std::vector<ReadingDate> days,
                                            std::weak_ptr<platform::charts::ChartViewBase> chart)
      : days_(std::move(days)), chart_(std::move(chart)) {}
  // The axis may ask for values between readings, so only one within 0.01 of a whole index gets a
  // label: 3.005 counts as reading 3, while 2.5 gives an empty text. The range check also covers
  // the half position of room at either end of the axis.
  std::string stringForValue(double value, const platform::charts::AxisBase&) override {
    if (!std::isfinite(value))
      return "";
    const double position = std::round(value);
    if (std::abs(value - position) > 0.01 || position < 0 ||
        position >= static_cast<double>(days_.size()))
      return "";
    const auto index = static_cast<size_t>(position);
    const ReadingDate& day = days_[index];
    const std::string language = appLocalizedLanguage();
    const int offset = static_cast<int>(day.timeZone);
    const std::string time = timeOfDayText(day.date, offset);
    // If readings 4 and 5 share a day and the window starts at 4.5, that is past the limit of
    // 4.01, so reading 5 names the day again; with a start of 4 it shows the time alone.
    if (index > 0 && sameDay(days_[index - 1], day) && previousInView(position))
      return time;
    return time + "\n" + dateString(day.date, offset, language, "EEE") + " " +
           dateString(day.date, offset, language, "d");
  }

 private:
  static bool sameDay(const ReadingDate& a, const ReadingDate& b) {
    // Each date is formatted with its own zone offset, so two readings taken in different zones
    // share a day when their local calendar dates match.
    const std::string language = appLocalizedLanguage();
    return dateString(a.date, static_cast<int>(a.timeZone), language, "yyyy-MM-dd") ==
           dateString(b.date, static_cast<int>(b.timeZone), language, "yyyy-MM-dd");
  }
  // Whether the reading before `position` is still in the visible window.
  bool previousInView(double position) const {
    auto chart = chart_.lock();
    return !chart || chart->lowestVisibleX() <= position - 1 + 0.01;
  }

  std::vector<ReadingDate> days_;
  // The chart's axis holds this formatter, so a shared pointer back to the chart would keep both
  // alive for good.
  std::weak_ptr<platform::charts::ChartViewBase> chart_;
};

}  // namespace

std::shared_ptr<HistoryBloodPressureExtendedGraphView>
HistoryBloodPressureExtendedGraphView::create(Rect frame) {
  auto view = std::make_shared<HistoryBloodPressureExtendedGraphView>(frame);
  // setUp needs shared_from_this, which works only after the shared_ptr exists, so it cannot run
  // in the constructor. It also makes the height constraint that layoutSubviews dereferences, so
  // views have to come from create().
  view->setUp();
  return view;
}

HistoryBloodPressureExtendedGraphView::HistoryBloodPressureExtendedGraphView(Rect frame)
    : View(frame) {
  const Rect bounds = this->bounds();
  expandButton = std::make_shared<platform::ui::Button>();
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  placeExpandButton(*expandButton, bounds);
  // The chart starts below the button row: a height of 240 leaves it 212, and a view lower than 28
  // gives it 0 instead of a negative height.
  const Rect chartFrame(0, kButtonRow, bounds.width(), std::max(0.0, bounds.height() - kButtonRow));
  chartView = std::make_shared<platform::charts::LineChartView>(chartFrame);
  noReadingsView = NoReadingsView::create(chartFrame);
  addSubview(chartView);
  addSubview(noReadingsView);
  addSubview(expandButton);
}

void HistoryBloodPressureExtendedGraphView::setUp() {
  heightConstraint = platform::ui::LayoutConstraint::constant(
      shared_from_this(), platform::ui::LayoutAttribute::height, bounds().height());
  auto weak = weakOf(*this);
  onButtonTap(*expandButton, weak, &HistoryBloodPressureExtendedGraphView::didClickExpandButton);
  chartView->clearValues();
  setUpChart();
  setUpMarker();
  // No model is assigned yet, so this call and the next return at once. Setting the model later
  // draws nothing by itself; its owner has to call both again.
  updateChart();
  updateNoReadingsView();
}

void HistoryBloodPressureExtendedGraphView::setUpChart() {
  configureHistoryChart(
      *chartView,
      std::static_pointer_cast<HistoryBloodPressureExtendedGraphView>(shared_from_this()),
      platform::graphics::Color::clear(), true, false);
}

void HistoryBloodPressureExtendedGraphView::setUpMarker() {
  if (auto marker = ExtendedGraphToolTipView::instantiate()) {
    marker->setChartView(chartView);
    chartView->setMarker(marker);
  }
}

void HistoryBloodPressureExtendedGraphView::layoutSubviews() {
  View::layoutSubviews();
  bpgraph::takeExpandStateFromOrientation(*expandButton, isExpand);
  heightConstraint->setConstant(bpgraph::panelHeight(*this));
  const Rect bounds = this->bounds();
  placeExpandButton(*expandButton, bounds);
  const Rect chartFrame(0, kButtonRow, bounds.width(), std::max(0.0, bounds.height() - kButtonRow));
  chartView->setFrame(chartFrame);
  noReadingsView->setFrame(chartFrame);
}

void HistoryBloodPressureExtendedGraphView::updateChart() {
  // With no readings the previous data and axes stay as they are, and updateNoReadingsView hides
  // the chart instead. Returning early also avoids an axis without width, from -0.5 to -0.5.
  auto* model = historyBloodPressureViewModel.get();
  if (!model || model->readings.empty())
    return;
  const bool pulse = graphViewType == GraphType::pulse;
  const auto count = static_cast<double>(model->readings.size());
  auto& xAxis = *chartView->xAxis();
  // Half a position of room at either end keeps the first and the last point clear of the
  // edges, a lone reading in the middle.
  xAxis.setAxisMaximum(count - 0.5);
  xAxis.setAxisMinimum(-0.5);
  xAxis.setGranularity(1);
  xAxis.setLabelCount(static_cast<int>(model->visibleEntryCount()));
  chartView->setVisibleXRangeMaximum(static_cast<double>(model->visibleEntryCountFullWidth()));
  auto& leftAxis = *chartView->leftAxis();
  leftAxis.setAxisMaximum(model->maximumValue(pulse) + kFirstPassMargin);
  // A lowest value of 70 gives a lower limit of 20; one of 40 would give -10 and is held at 0.
  leftAxis.setAxisMinimum(std::max(0.0, model->minimumValue(pulse) - kFirstPassMargin));
  chartView->highlightValues(model->highlights(pulse));
  setChartData();
  chartView->setVisibleXRange(2.3, 2.3);
  // The day of each reading under its point.
  std::vector<ReadingDate> days;
  // Built in the order of the readings so that an index here equals a point's x. The formatter
  // keeps its own list, so a new page of readings needs a new formatter.
  days.reserve(model->readings.size());
  for (const auto& reading : model->readings)
    days.push_back(vantaline::readingDate(reading.startDate(), reading.timeZone()));
  xAxis.enabled = true;
  xAxis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  xAxis.labelFont = appFont(FontStyle::bold, 10);
  xAxis.labelTextColor = colorFromHexString("#0A1F44", 1);
  xAxis.drawGridLinesEnabled = false;
  // The newest reading's time stays whole when the chart is dragged to put it at the right edge.
  xAxis.avoidFirstLastClippingEnabled = true;
  xAxis.axisLineColor = platform::graphics::Color::clear();
  xAxis.setValueFormatter(
      std::make_shared<HistoryBloodPressureExtendedGraphViewDays>(std::move(days), chartView));
  configureYAxis();
  chartView->notifyDataSetChanged();
}

void HistoryBloodPressureExtendedGraphView::setChartData() {
  auto& model = *historyBloodPressureViewModel;
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  if (graphViewType == GraphType::pulse) {
    // A missing value leaves its place empty instead of a point at 0.
    auto set = lineSet(BloodPressureDashboardViewModel::measuredEntries(
                           model.chartEntries(DataSetType::pulse), model.readings, true),
                       "DataSet Pulse");
    set->drawCirclesEnabled = true;
    set->circleRadius = 8;
    set->circleHoleRadius = 5;
    set->drawCircleHoleEnabled = true;
    set->circleHoleColor = platform::graphics::Color::black();
    set->circleColors = {platform::graphics::Color::whiteColor()};
    sets.push_back(set);
  } else {
    auto systolic = lineSet(BloodPressureDashboardViewModel::measuredEntries(
                                model.chartEntries(DataSetType::systolic), model.readings, false),
                            "DataSet Systolic");
    systolic->drawCirclesEnabled = false;
    sets.push_back(systolic);
    std::vector<EntryPtr> entries;
    entries.reserve(model.readings.size());
    // The x value is the index in readings, fixed before measuredEntries leaves out unmeasured
    // ones. With the middle of three readings missing, the points stay at 0 and 2 and do not close
    // up.
    for (size_t i = 0; i < model.readings.size(); ++i)
      entries.push_back(std::make_shared<platform::charts::ChartEntry>(
          static_cast<double>(i), static_cast<double>(model.readings[i].diastolic())));
    entries =
        BloodPressureDashboardViewModel::measuredEntries(std::move(entries), model.readings, false);
    // One circle colour per drawn point, in the order of the points.
    const auto readingColors = model.readingColors();
    const auto colors =
        BloodPressureDashboardViewModel::measuredColors(readingColors, model.readings, false);
    auto diastolic = lineSet(std::move(entries), "DataSet Diastolic");
    diastolic->drawCirclesEnabled = true;
    diastolic->circleRadius = 7;
    diastolic->circleHoleRadius = 4;
    diastolic->drawCircleHoleEnabled = true;
    diastolic->circleHoleColor = platform::graphics::Color::whiteColor();
    diastolic->circleColors = colors.empty() ? readingColors : colors;
    sets.push_back(diastolic);
  }
  auto data = std::make_shared<platform::charts::LineData>(std::move(sets));
  // Value texts stay invisible: the drawing layer paints a clear text colour black, so no set
  // draws its values.
  data->setDrawValues(false);
  chartView->setData(data);
}

bool HistoryBloodPressureExtendedGraphView::shouldShowGoals() const {
  return bpgraph::sitsInExtendedHistoryScreen(*this) && showGoalsSelectedByUser;
}

void HistoryBloodPressureExtendedGraphView::configureYAxis() {
  auto* model = historyBloodPressureViewModel.get();
  const bool pulse = graphViewType == GraphType::pulse;
  chartView->rightAxis()->enabled = false;
  auto& axis = *chartView->leftAxis();
  axis.drawAxisLineEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.drawLimitLinesBehindDataEnabled = !pulse;
  axis.granularityEnabled = !pulse;
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = colorFromHexString("#0A1F44", 1);
  axis.labelPosition = platform::charts::YAxisLabelPosition::outsideChart;
  chartView->extraLeftOffset = 5;
  // updateChart runs again for each new page, so old goal lines are cleared first; otherwise they
  // would pile up, or stay on after goals are switched off.
  axis.removeAllLimitLines();
  if (pulse) {
    axis.setValueFormatter(std::make_shared<HistoryPulseExtendedYAxisLabelFormatter>());
    axis.setAxisMaxLabels(6);
    axis.setLabelCount(6);
  } else {
    double lowest = model ? model->minimumValue(false) : 0;
    double highest = model ? model->maximumValue(false) : 0;
    if (shouldShowGoals()) {
      auto formatter = std::make_shared<HistoryBloodPressureExtendedYAxisLabelFormatterForGoals>();
      // The goal labels name two lines across the chart at the goals, drawn behind the readings.
      if (bpgraph::takeGoalsInto(*formatter, lowest, highest))
        for (const double goal : {formatter->diastolicGoal, formatter->systolicGoal}) {
          auto line = makeChartLimitLine(goal, kGoalLineColor, false);
          line->setLineWidth(1);
          axis.addLimitLine(line);
        }
      axis.setValueFormatter(formatter);
    } else {
      auto formatter = std::make_shared<HistoryBloodPressureExtendedYAxisLabelFormatter>();
      if (model) {
        formatter->diastolicAverage = static_cast<double>(model->bpDiaAverage);
        formatter->systolicAverage = static_cast<double>(model->bpSysAverage);
        // The midpoint of the two averages: 80 and 120 give 100.
        formatter->averageValue = (formatter->diastolicAverage + formatter->systolicAverage) / 2;
        axis.setValueFormatter(formatter);
      }
    }
    // The limits come after the goals step and replace those from updateChart: with 60 and 140 as
    // extremes the axis runs from 25 to 175.
    axis.setAxisMinimum(lowest - kAxisMargin);
    axis.setAxisMaximum(highest + kAxisMargin);
    // The label count follows the upper limit, 175 in that example, so the formatter is asked at
    // closely spaced values and can answer at the averages or goals alone. The maximum is raised
    // first so that it does not cap the count.
    axis.setAxisMaxLabels(static_cast<int>(axis.axisMaximum()));
    axis.setLabelCount(static_cast<int>(axis.axisMaximum()));
  }
  axis.axisLineColor = platform::graphics::Color::clear();
}

void HistoryBloodPressureExtendedGraphView::updateNoReadingsView() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  const bool empty = model->readings.empty();
  noReadingsView->setHidden(!empty);
  if (empty) {
    noReadingsView->setReadingDate(model->readingStartDate);
    noReadingsView->updateNoReadingsMessage();
    noReadingsView->setType(NoReadingViewType::noReadings);
    noReadingsView->applyType();
    // An empty list with a latest reading known keeps the no-readings message. Without a latest
    // reading the welcome type replaces it, and applyType runs a second time to put the new type
    // into effect.
    if (!model->latestReading) {
      noReadingsView->setType(NoReadingViewType::welcome);
      noReadingsView->applyType();
      if (noReadingsView->welcomeTitleLabel)
        noReadingsView->welcomeTitleLabel->setText(localized("def_welcome_no_readings_message"));
      if (noReadingsView->welcomeDescriptionLabel)
        noReadingsView->welcomeDescriptionLabel->setText(localized(
            UserProfileManager::hasPairedKorvaneWatch(true) ? "bp_start_kv_readings_message"
                                                            : "bp_start_readings_message"));
    }
  }
  chartView->setHidden(empty);
}

void HistoryBloodPressureExtendedGraphView::moveToLastReading() {
  // The target is one past the last index: ten readings end at x = 9 and the axis at 9.5, so
  // moving to 10 brings the view to its right end.
  if (historyBloodPressureViewModel)
    chartView->moveViewToX(static_cast<double>(historyBloodPressureViewModel->readings.size()));
}

void HistoryBloodPressureExtendedGraphView::chartTranslated(platform::charts::ChartViewBase&,
                                                            double,
                                                            double) {
  handleChartTranslation();
}

void HistoryBloodPressureExtendedGraphView::handleChartTranslation() {
  auto* model = historyBloodPressureViewModel.get();
  if (model)
    model->scrollToLatest = false;
  const auto& content = chartView->viewPortHandler()->contentRect();
  const double x = chartView
                       ->valueForTouchPoint(platform::ui::Point(content.minX(), content.maxY()),
                                            platform::charts::AxisDependency::left)
                       .x;
  // A page is loaded only when the left edge is below position 2, no load is running, the list
  // holds more readings than are drawn and it exceeds one page. isPaging matters because a single
  // drag reports many translations. Written as !(x < kPagingThreshold), the test also returns when
  // x is not a number.
  if (!model || !(x < kPagingThreshold) || model->isPaging ||
      model->readings.size() >= model->bpReadingsList.size() ||
      model->bpReadingsList.size() <= kPageSize)
    return;
  model->loadNextPage();
  model->appendHistoryReadings();
  updateChart();
  updateNoReadingsView();
  const auto loaded = static_cast<double>(model->readings.size());
  // Older readings go in at the front and push the rest right, so the view moves by the number
  // added. With 120 loaded and pageIndex at 3, 120 - 2 * 50 = 20: the reading that was first now
  // sits at 20.
  chartView->moveViewToX(loaded - static_cast<double>(model->pageIndex - 1) * kPageSize);
}

void HistoryBloodPressureExtendedGraphView::didClickExpandButton() {
  isExpand = !isExpand;
  applyExpandState();
}

void HistoryBloodPressureExtendedGraphView::applyExpandState() {
  bpgraph::applyExpandState(*this, *expandButton, isExpand);
}

}  // namespace vantaline
