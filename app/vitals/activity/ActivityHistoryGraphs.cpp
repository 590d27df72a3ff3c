/*
 * Draws the step history as bar charts in two forms: a compact graph with guide lines and an
 * extended one with an expand button and a text box as marker. In both, update takes an
 * ActivityHistoryViewModel, hands its bars to the chart, chooses between bars, no-data text and
 * welcome view, and shapes the axes. It then calls finishUpdate, which settles the x range and
 * scrolls to the latest bars. A bar's x is its row's index or, when the model has chartDays, the
 * offset of its day from the first one; the axis formatter and the slot helpers rely on that.
 * setUpChart has to run on a view already held by a shared_ptr.
 */
#include "vitals/activity/ActivityHistoryGraphs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "history/CompressedGraphHelpers.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/ComponentContext.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityValues.h"

namespace vantaline {

namespace activitygraphs {

using platform::charts::AxisDependency;
using platform::charts::BarChartView;
using platform::ui::Rect;

constexpr const char* kDark = "#0A1F44";
constexpr double kVisibleBars = 4;
// The compact left axis offers this many labels; the formatter blanks all but the goal's.
constexpr int kCompactLabelCount = 25;
constexpr int kExtendedLabelCount = 25;
// Counted in steps, as it is added to the highest value of the left axis; kExtendedTopOffset is
// room in the view above the plot.
constexpr double kExtendedTopSpace = 30;
constexpr double kExtendedTopOffset = 40;
constexpr double kExpandButtonSize = 44;
// The room kept between the extended marker's box and its neighbours', and the least share of
// its full text size the box's text shrinks to.
constexpr double kToolTipGap = 4;
constexpr double kLeastToolTipScale = 0.5;

platform::graphics::Color dark() {
  return colorFromHexString(kDark, 1);
}

// 0 stands for both a missing model and a missing goal, so callers test for a goal of at least 1
// before they draw or label it.
int64_t stepGoal(const ActivityHistoryViewModel* model) {
  return model && model->userGoals ? *model->userGoals : 0;
}

// The shared part of both set-ups.
void setUpCommon(BarChartView& chart, double topOffset) {
  chart.chartDescription.enabled = false;
  chart.rightAxis()->enabled = false;
  chart.extraTopOffset = topOffset;
  chart.drawMarkers = true;
  chart.setBackgroundColor(platform::graphics::Color::clear());
  chart.legend().enabled = false;
  // With tapping, pinching, scaling and double-tap zoom off, the number of bars in view stays what
  // setVisibleXRange gives it.
  chart.highlightPerTapEnabled = false;
  chart.pinchZoomEnabled = false;
  chart.scaleXEnabled = false;
  chart.scaleYEnabled = false;
  chart.doubleTapToZoomEnabled = false;
  chart.noDataFont = WQFonts::latoRegular(15);
  chart.noDataTextColor = dark();
  chart.setScaleMinima(1, 1);
}

void configureXAxis(BarChartView& chart, const ActivityHistoryViewModel* model) {
  auto& axis = *chart.xAxis();
  axis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  axis.gridColor = platform::graphics::Color::clear();
  // Labels at least one slot apart keep a date from being repeated within a slot.
  axis.setGranularity(1);
  axis.granularityEnabled = true;
  axis.drawAxisLineEnabled = false;
  axis.spaceMin = 0.5;
  auto rows = model ? model->activities : std::vector<std::shared_ptr<HistoryActivityData>>();
  const auto days = model ? model->chartDays : std::nullopt;
  // The formatter gets its own list of the rows, so a later change to the model's list does not
  // reach it; configureXAxis therefore runs again on each update.
  axis.setValueFormatter(days ? std::make_shared<ActivityHistoryXValueFormatter>(
                                    std::move(rows), days->first, days->count)
                              : std::make_shared<ActivityHistoryXValueFormatter>(std::move(rows)));
}

// A goal chart laid out day by day holds every day of its period, each a whole slot named by its
// date: a week's seven all in view, a longer period's four at a time. Answers where the view's
// left edge goes, so that the latest bar stands in the rightmost slot in view; none for a chart
// whose bars follow one another.
std::optional<double> fitPeriodSlots(BarChartView& chart, const ActivityHistoryViewModel* model) {
  const auto data = chart.barData();
  // Bars that follow one another are left to fitWholeSlots, which finishUpdate calls when this
  // answers none.
  if (!model || !model->chartDays || !data || data->entryCount() == 0)
    return std::nullopt;
  auto& axis = *chart.xAxis();
  const int days = model->chartDays->count;
  const int shown =
      model->readingType == ReadingFetchType::weekly ? days : static_cast<int>(kVisibleBars);
  // Bars stand at the centre of their slots, so 30 days at 0 to 29 need an axis from -0.5 to 29.5.
  axis.setAxisMinimum(-0.5);
  axis.setAxisMaximum(days - 0.5);
  axis.setAxisMaxLabels(shown);
  axis.setLabelCount(shown);
  // The same least and greatest range fixes the zoom at exactly this many slots.
  chart.setVisibleXRange(shown, shown);
  // With the latest bar at 29 and four slots shown, the left edge is 25.5, which brings 26 to 29
  // into view. In a week whose latest bar is at 4 it is -2.5, left of the axis, but there all
  // seven slots fit and nothing needs scrolling.
  return data->xMax() + 0.5 - shown;
}

void configureLeftAxisLabels(platform::charts::YAxis& axis,
                             const std::shared_ptr<ActivityHistoryViewModel>& model,
                             double top) {
  // The chart keeps its axis between updates; without this, the goal and guide lines of earlier
  // updates would pile up.
  axis.removeAllLimitLines();
  axis.drawAxisLineEnabled = false;
  axis.drawGridLinesEnabled = false;
  axis.granularityEnabled = true;
  axis.setAxisMinimum(0);
  axis.setAxisMaximum(top);
  axis.enabled = true;
  axis.drawLimitLinesBehindDataEnabled = true;
  axis.labelTextColor = dark();
  // The formatter keeps the spacing of the labels it has seen, so a new one goes with each new
  // axis range.
  axis.setValueFormatter(std::make_shared<ActivityHistoryGraphYValueFormatter>(model));
}

// The whole steps of a stored total, 0 for one without a 64-bit whole form.
int64_t wholeSteps(std::optional<double> steps) {
  return steps ? activityvalues::wholeNumber(*steps).value_or(0) : 0;
}

// The number of slots, up to wanted, beside the rows (before the first one when step is -1, after
// the last one when it is 1) whose days lie in the page.
int pageSlotsBeside(const std::vector<std::shared_ptr<HistoryActivityData>>& rows,
                    const ActivityHistoryPage& page,
                    int step,
                    int wanted) {
  // Slots are counted outwards from this row: with three rows, step 1 asks for the days at 3, 4
  // and so on, step -1 for those at -1, -2.
  const double edge = step < 0 ? 0 : static_cast<double>(rows.size()) - 1;
  int slots = 0;
  while (slots < wanted) {
    // Counting ends at the first day outside the page or without a known date. A page without
    // bounds contains any day, so there the full number wanted is reached as long as the row at
    // the edge has a date.
    const auto day = activityHistorySlotDay(rows, edge + step * (slots + 1));
    if (!day || !page.contains(*day))
      break;
    ++slots;
  }
  return slots;
}

// The x axis holds whole slots of one day, the last one's bar as far from the right edge as from
// its neighbour, and at least the four slots the chart shows when the page has the days for them,
// so that the bars of a short history keep the width they have in a long one. The slots added are
// the page's own days beside the bars, empty and unlabelled: before the first bar as far as the
// page starts, then after the last one as far as the page ends.
void fitWholeSlots(BarChartView& chart, const ActivityHistoryViewModel* model) {
  auto& axis = *chart.xAxis();
  // The chart may still carry the fixed limits of a period chart or of an earlier short history;
  // they must go before the early returns below, or a long history would be cut to them.
  axis.resetCustomAxisMin();
  axis.resetCustomAxisMax();
  const auto data = chart.barData();
  // Half of what the bar leaves free in its slot: 0.15 for a width of 0.7 and 0.01 for 0.98, never
  // below 0.
  axis.spaceMax = data ? std::max(0.0, (1 - data->barWidth) / 2) : 0;
  if (!data || data->entryCount() == 0 || !model || model->activities.empty())
    return;
  // Both end bars count, so bars at 0 and 1 make two slots.
  const int shown = static_cast<int>(data->xMax() - data->xMin() + 1);
  if (shown >= kVisibleBars)
    return;
  const auto page = activityHistoryPage(model);
  const int wanted = static_cast<int>(kVisibleBars) - shown;
  const int before = pageSlotsBeside(model->activities, page, -1, wanted);
  // Days before the bars come first, and this side gets what is still lacking. With two bars and
  // one page day before them, one more slot is asked for here.
  const int after = pageSlotsBeside(model->activities, page, 1, wanted - before);
  // For bars at 0 and 1 with one slot added on each side, the axis runs from -1.5 to 2.5, four
  // whole slots. Without slots after the last bar, the right end is left to spaceMax.
  axis.setAxisMinimum(data->xMin() - 0.5 - before);
  if (after > 0)
    axis.setAxisMaximum(data->xMax() + 0.5 + after);
}

// The order matters: the axis limits are set first, then data and chart are told to recalculate,
// and only then is the view moved, so that the axis maximum read here belongs to the new bars.
// Without a left edge from fitPeriodSlots the view goes to the right end, where the latest bars
// are.
void finishUpdate(BarChartView& chart, const ActivityHistoryViewModel* model) {
  const auto left = fitPeriodSlots(chart, model);
  if (!left)
    fitWholeSlots(chart, model);
  if (auto data = chart.data())
    data->notifyDataChanged();
  chart.notifyDataSetChanged();
  chart.moveViewToX(left.value_or(chart.xAxis()->axisMaximum()));
  chart.setNeedsDisplay();
}

// The model's bars with value texts off and the bar width given; none without a model.
std::shared_ptr<platform::charts::BarData> preparedBars(const ActivityHistoryViewModel* model,
                                                        double width) {
  if (!model)
    return nullptr;
  // This is the model's own bar data, not a copy. The two graphs want different widths, so each
  // sets its own again on every update.
  auto bars = model->barChartDataEntries;
  if (bars) {
    bars->setDrawValues(false);
    bars->barWidth = width;
  }
  return bars;
}

// Data without any set is handed over as null, which puts the chart in its no-data state, where
// noDataText can show.
void setChartData(BarChartView& chart, const std::shared_ptr<platform::charts::BarData>& bars) {
  chart.setData(bars && bars->dataSetCount() > 0 ? bars : nullptr);
}

// The no-data text and the welcome view for the bars handed to the chart; answers whether the
// welcome view shows.
bool applyNoDataState(BarChartView& chart,
                      platform::ui::View& welcome,
                      const std::shared_ptr<platform::charts::BarData>& bars,
                      const ActivityHistoryViewModel* model) {
  // Null bars count as nothing to report yet: neither text nor welcome view appears. Empty bars
  // lead to the text when there is activity data at all, and to the welcome view otherwise.
  if (!bars || bars->dataSetCount() > 0) {
    chart.noDataText.clear();
    welcome.setHidden(true);
    return false;
  }
  if (model && ActivityHistoryViewModel::hasActivityData()) {
    chart.noDataText = localized("chart_no_data_text");
    welcome.setHidden(true);
    return false;
  }
  chart.noDataText.clear();
  welcome.setHidden(false);
  return true;
}

// Without a model, the highlights left by the previous one are cleared.
void highlight(BarChartView& chart, const ActivityHistoryViewModel* model) {
  if (model)
    chart.highlightValues(model->graphHighLights);
  else
    chart.highlightValues(std::nullopt);
}

}  // namespace activitygraphs

namespace ag = activitygraphs;

// The search starts from the goal, so that the goal's line lies within the axis even if no day
// reaches it: a goal of 10000 with days of 4000 and 7500 gives 10000. Null rows are passed over,
// and steps without a whole form count as 0.
int64_t activityHistoryMaximumSteps(const ActivityHistoryViewModel* viewModel) {
  int64_t maximum = ag::stepGoal(viewModel);
  if (!viewModel)
    return maximum;
  for (const auto& row : viewModel->activities)
    if (row)
      maximum = std::max(maximum, ag::wholeSteps(row->steps()));
  return maximum;
}

// --- pages and slots

bool ActivityHistoryPage::contains(platform::Date day) const {
  // Whole days are compared, whatever the time of day, and both end days belong to the page. A
  // missing bound leaves that side open.
  const double at = startOfDay(day).timeIntervalSince1970;
  if (start && at < startOfDay(*start).timeIntervalSince1970)
    return false;
  return !end || at <= startOfDay(*end).timeIntervalSince1970;
}

// The result for all readings, or for no model, has no bounds, so contains then holds for any day.
ActivityHistoryPage activityHistoryPage(const ActivityHistoryViewModel* viewModel) {
  if (!viewModel || viewModel->readingType == ReadingFetchType::all)
    return {};
  return {viewModel->readingStartDate, viewModel->readingEndDate};
}

std::optional<platform::Date> activityHistorySlotDay(
    const std::vector<std::shared_ptr<HistoryActivityData>>& rows,
    double x) {
  // Fractions and non-finite positions name no slot. The limit of 366 beyond the row count also
  // bounds the day offset that is cast to int below.
  if (rows.empty() || !std::isfinite(x) || x != std::trunc(x) ||
      std::abs(x) > static_cast<double>(rows.size()) + 366)
    return std::nullopt;
  const double last = static_cast<double>(rows.size()) - 1;
  // Positions outside the rows are dated from the nearest end row: with three rows, x = 4 takes
  // row 2 and adds two days, x = -2 takes row 0 and goes back two.
  const double anchor = std::clamp(x, 0.0, last);
  const auto& row = rows[static_cast<size_t>(anchor)];
  const auto start = row ? row->stepsStart() : std::nullopt;
  if (!start)
    return std::nullopt;
  // stepsStart is in milliseconds and Date takes seconds; the whole-number division drops the
  // fraction.
  const auto day = startOfDay(platform::Date(static_cast<double>(*start / 1000)));
  if (x == anchor)
    return day;
  // Calendar days are added instead of 86400 seconds each, so a day of 23 or 25 hours at a clock
  // change does not shift the date.
  return platform::Calendar::current().dateByAdding(platform::Calendar::Component::day,
                                                    static_cast<int>(x - anchor), day);
}

// --- formatters

ActivityHistoryXValueFormatter::ActivityHistoryXValueFormatter(
    std::vector<std::shared_ptr<HistoryActivityData>> rows)
    : dataSource(std::move(rows)) {
  // The region's day-and-month pattern with its day in two digits, as the rows' dates write it.
  const std::string region = componentContext().profileRegionCode().value_or("NA");
  // The region code serves as the key of the localized date pattern, with "NA" as the key when the
  // profile has no region.
  formatter_.setDateFormat(twoDigitDayPattern(localized(region)));
  formatter_.setLocale(platform::Locale(appLocalizedLanguage()));
}

ActivityHistoryXValueFormatter::ActivityHistoryXValueFormatter(
    std::vector<std::shared_ptr<HistoryActivityData>> rows,
    platform::Date firstDay,
    int days)
    : ActivityHistoryXValueFormatter(std::move(rows)) {
  // Once a first day is set, stringForValue dates the slots from it and no longer looks at the
  // rows, so days without a row get their date too.
  firstDay_ = firstDay;
  days_ = days;
}

std::string ActivityHistoryXValueFormatter::stringForValue(double value,
                                                           const platform::charts::AxisBase&) {
  if (firstDay_) {
    // Written as a negated range test so that NaN is refused as well. With 30 days from 1 March, 4
    // gives 5 March, while 30 and 4.5 give a blank.
    if (!(value >= 0 && value < days_) || value != std::trunc(value))
      return "";
    const auto day = platform::Calendar::current().dateByAdding(
        platform::Calendar::Component::day, static_cast<int>(value), *firstDay_);
    return day ? formatter_.string(*day) : "";
  }
  // A slot without a row (a day of the page without steps beside a short history's bars) has no
  // bar and so no date.
  if (!(value >= 0 && value < static_cast<double>(dataSource.size())))
    return "";
  // The test above has refused NaN and values outside the list, so the cast yields a valid index;
  // a row may still be null or lack a start.
  const auto& row = dataSource[static_cast<size_t>(value)];
  const auto start = row ? row->stepsStart() : std::nullopt;
  if (!start)
    return "";
  return formatter_.string(platform::Date(static_cast<double>(*start / 1000)));
}

ActivityHistoryGraphYValueFormatter::ActivityHistoryGraphYValueFormatter(
    std::shared_ptr<ActivityHistoryViewModel> model)
    : viewModel(std::move(model)) {}

std::string ActivityHistoryGraphYValueFormatter::stringForValue(
    double value,
    const platform::charts::AxisBase& axis) {
  // The spacing is learnt from the calls themselves: the label at 0 resets it and the next one
  // sets it, so this relies on labels being asked for in rising order from 0.
  if (std::round(value) == 0)
    labelRange = 0;
  else if (labelRange == 0)
    labelRange = value;
  const int64_t goal = ag::stepGoal(viewModel.get());
  if (!viewModel || !viewModel->userGoals || goal < 1)
    return "";
  // Each label stands for half a spacing on either side. At a spacing of 500, the label at 10000
  // covers 9750 up to but not including 10250, so a goal of 9750 falls to it and not also to the
  // one at 9500.
  const double low = std::trunc(value - labelRange / 2);
  const double high = std::trunc(value + labelRange / 2);
  const auto g = static_cast<double>(goal);
  const std::string label = localized("def_goal") + " \n" + countText(goal);
  if (low <= g && g < high)
    return label;
  // The last label also takes a goal between its own half spacing and the axis end: with a range
  // of 10400 and a spacing of 500, the label at 10000 shows a goal of 10300. As the axis starts at
  // 0, its range is its upper end.
  const double range = axis.axisRange();
  if (range < value + labelRange && high <= g && g < std::trunc(range))
    return label;
  return "";
}

std::shared_ptr<platform::charts::LimitLine> makeLimitLine(const platform::graphics::Color& color,
                                                           const std::string& label,
                                                           double limit) {
  auto line = std::make_shared<platform::charts::LimitLine>(limit, label);
  line->setLineWidth(0.5);
  line->lineDashLengths = {3, 2};
  line->labelPosition = platform::charts::LimitLabelPosition::leftTop;
  line->valueFont = WQFonts::latoRegular(13);
  line->lineColor = color;
  return line;
}

// --- the extended marker

ExtendedActivityGraphToolTipView::ExtendedActivityGraphToolTipView() {
  declareOutlet("markerDotImageView", markerDotImageView);
}

// Answers null when the nib is missing or its view is of another class; setUpMarker then leaves
// the chart's marker as it is.
std::shared_ptr<ExtendedActivityGraphToolTipView> ExtendedActivityGraphToolTipView::instantiate() {
  auto nib = platform::ui::Storyboard::nibNamed("ExtendedActivityGraphToolTipView");
  return nib ? std::dynamic_pointer_cast<ExtendedActivityGraphToolTipView>(
                   nib->instantiateNib("ExtendedActivityGraphToolTipView", nullptr))
             : nullptr;
}

void ExtendedActivityGraphToolTipView::awakeFromNib() {
  ViewMarker::awakeFromNib();
  // The nib's sizes are noted here once, because fitWidth later changes the frames they come from.
  // The offset centres the box above its point: a box of 100 by 50 gets (-50, -50).
  const auto size = frame().size;
  markerOffset = platform::graphics::Point{-size.width * 0.5, -size.height};
  fullWidth_ = size.width;
  if (markerlabel)
    labelMargins_ = size.width - markerlabel->frame().width();
}

void ExtendedActivityGraphToolTipView::refreshContent(
    const platform::charts::EntryPtr& entry,
    const platform::charts::Highlight& highlight) {
  // The base class goes first, since the measuring below needs the label's new text. The width is
  // then fitted on each refresh, as the slot's width depends on the chart's current size.
  ExtendedGraphToolTipView::refreshContent(entry, highlight);
  fitWidth(boxWidth());
  if (!markerlabel || markerlabel->text().empty())
    return;
  auto& label = *markerlabel;
  const double room = label.frame().width();
  const double widest = widestText(label);
  if (!(room > 0) || widest <= room)
    return;
  // Rounded down to steps of 0.02, so that the text still fits: 60 of room for a text 80 wide is
  // 0.75 and becomes 0.74. Below half size the shrinking stops.
  const double scale = std::max(ag::kLeastToolTipScale, std::floor(room / widest * 50) / 50);
  const auto full = label.attributedText();
  platform::graphics::AttributedString smaller;
  for (const auto& run : full.runs()) {
    auto attributes = run.attributes;
    // Each run is shrunk from its own font, or the label's if it has none, so runs of different
    // sizes keep their proportions.
    const auto font = attributes.font ? *attributes.font : label.font();
    attributes.font = font.withSize(font.pointSize() * scale);
    smaller.append(run.text, attributes);
  }
  smaller.setParagraphStyle(full.paragraphStyle());
  label.setAttributedText(smaller);
}

double ExtendedActivityGraphToolTipView::boxWidth() const {
  // A full width of 100 in a slot of 90 becomes 86, and in a slot of 120 it stays 100. A slot no
  // wider than the gap gives no usable width, so the full one is kept.
  const double slot = visibleSlotWidth(chartView().get());
  return slot > ag::kToolTipGap ? std::min(fullWidth_, slot - ag::kToolTipGap) : fullWidth_;
}

void ExtendedActivityGraphToolTipView::fitWidth(double width) {
  auto box = frame();
  box.size.width = width;
  setFrame(box);
  // The offset has to follow the width, or a narrowed box would no longer stand centred over its
  // bar.
  markerOffset.x = -width * 0.5;
  if (backGroundView) {
    auto back = backGroundView->frame();
    back.size.width = width;
    backGroundView->setFrame(back);
  }
  if (markerlabel) {
    auto text = markerlabel->frame();
    // The label keeps the side margins it had in the nib; in a box narrower than these its width
    // is 0, which refreshContent takes as no room to scale to.
    text.size.width = std::max(0.0, width - labelMargins_);
    markerlabel->setFrame(text);
  }
  if (markerDotImageView) {
    auto dot = markerDotImageView->frame();
    dot.origin.x = (width - dot.width()) * 0.5;
    markerDotImageView->setFrame(dot);
  }
}

// Measures the texts of all highlighted bars, not just this label's, so that boxes shown together
// shrink to the same scale. Without chart data, the label's own text decides alone.
double ExtendedActivityGraphToolTipView::widestText(const platform::ui::Label& label) const {
  double widest = label.attributedText().size().width;
  auto chart = chartView();
  auto data = chart ? chart->data() : nullptr;
  if (!data)
    return widest;
  for (const auto& shown : chart->highlighted()) {
    auto entry = data->entryForHighlight(shown);
    if (!entry)
      continue;
    // An entry's attributed text takes precedence; a plain one is measured in the label's font.
    if (const auto* attributed = entry->dataAttributedText())
      widest = std::max(widest, attributed->size().width);
    else if (const std::string* text = entry->dataText())
      widest = std::max(
          widest, platform::graphics::AttributedString(*text, {label.font(), label.textColor()})
                      .size()
                      .width);
  }
  return widest;
}

// --- the compact graph

ActivityHistoryGraphView::ActivityHistoryGraphView(platform::ui::Rect frame) : View(frame) {
  activityGraphView = std::make_shared<platform::charts::BarChartView>(bounds());
  addSubview(activityGraphView);
  auto welcome = std::make_shared<platform::ui::View>(bounds());
  auto text = std::make_shared<platform::ui::Label>(bounds());
  text->setText(localized("def_welcome_no_readings_message"));
  text->setFont(WQFonts::latoRegular(15));
  text->setTextColor(ag::dark());
  text->setNumberOfLines(0);
  text->setTextAlignment(platform::graphics::TextAlignment::center);
  // layoutSubviews sizes just the welcome view; the text inside follows through this mask.
  text->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  welcome->addSubview(text);
  welcome->setHidden(true);
  welcomDisplayView = welcome;
  addSubview(welcomDisplayView);
}

void ActivityHistoryGraphView::layoutSubviews() {
  View::layoutSubviews();
  activityGraphView->setFrame(bounds());
  welcomDisplayView->setFrame(bounds());
}

void ActivityHistoryGraphView::setUpChart() {
  auto& chart = *activityGraphView;
  // shared_from_this needs a shared_ptr that already owns the view, so this cannot move into the
  // constructor.
  chart.setDelegate(std::dynamic_pointer_cast<platform::charts::ChartViewDelegate>(
      std::static_pointer_cast<platform::ui::View>(shared_from_this())));
  ag::setUpCommon(chart, 30);
  auto marker = std::make_shared<GraphToolTipView>(ag::dark(), fontNamed("Lato-Bold", 11),
                                                   platform::graphics::Color::whiteColor(),
                                                   graphToolTipInsets);
  marker->showDecimals = false;
  marker->minimumSize = platform::graphics::Size{40, 25};
  chart.setMarker(marker);
  chart.highlightPerDragEnabled = false;
}

void ActivityHistoryGraphView::update(std::shared_ptr<ActivityHistoryViewModel> model) {
  viewModel = std::move(model);
  auto& chart = *activityGraphView;
  const auto* vm = viewModel.get();
  const auto bars = ag::preparedBars(vm, 0.98);
  ag::configureXAxis(chart, vm);

  // A goal of 10000 and a best day of 12000 give a top of 15000 and guide lines at 0, 3750, 7500
  // and 11250.
  const int64_t maximum = activityHistoryMaximumSteps(vm);
  // A quarter of headroom; a maximum too large for it keeps the room it has.
  const int64_t top =
      maximum > std::numeric_limits<int64_t>::max() / 5 * 4 ? maximum : maximum + maximum / 4;
  auto& axis = *chart.leftAxis();
  ag::configureLeftAxisLabels(axis, viewModel, static_cast<double>(top));
  axis.setAxisMaxLabels(ag::kCompactLabelCount);
  axis.setLabelCount(ag::kCompactLabelCount);
  axis.labelFont = WQFonts::latoRegular(11);
  // A top of 1 to 3 has no quarter: no guide lines then.
  const int64_t step = top / 4;
  if (step > 0)
    for (int64_t value = 0; value < top; value += step)
      axis.addLimitLine(
          makeLimitLine(colorFromHexString("#E5EFF7", 1), "", static_cast<double>(value)));
  if (const int64_t goal = ag::stepGoal(vm); goal > 0)
    axis.addLimitLine(makeLimitLine(ag::dark(), "", static_cast<double>(goal)));

  ag::setChartData(chart, bars);
  ag::applyNoDataState(chart, *welcomDisplayView, bars, vm);
  // Four slots are the starting point; for a chart laid out by day, finishUpdate replaces the
  // range, with seven for a week.
  chart.setVisibleXRange(ag::kVisibleBars, ag::kVisibleBars);
  ag::highlight(chart, vm);
  ag::finishUpdate(chart, vm);
}

// --- the extended graph

std::shared_ptr<HistoryActivityExtendedGraphView> HistoryActivityExtendedGraphView::create(
    platform::ui::Rect frame) {
  // The set-up follows construction because setting the delegate needs the owning shared_ptr made
  // here.
  auto view = std::make_shared<HistoryActivityExtendedGraphView>(frame);
  view->setUpChart();
  return view;
}

HistoryActivityExtendedGraphView::HistoryActivityExtendedGraphView(platform::ui::Rect frame)
    : View(frame) {
  activityGraphView = std::make_shared<platform::charts::BarChartView>(bounds());
  addSubview(activityGraphView);
  welcomDisplayView = NoReadingsView::create(bounds());
  welcomDisplayView->setType(NoReadingViewType::welcome);
  welcomDisplayView->setHidden(true);
  addSubview(welcomDisplayView);
  expandButton = std::make_shared<platform::ui::Button>(
      platform::ui::Rect(0, 0, ag::kExpandButtonSize, ag::kExpandButtonSize));
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  expandButton->accessibilityIdentifier = "activityGraphExpandButton";
  expandButton->setHidden(true);
  addSubview(expandButton);
  heightConstraint = platform::ui::LayoutConstraint::constant(
      activityGraphView, platform::ui::LayoutAttribute::height, frame.height());
  auto* self = this;
  // The view owns the button, so the handler holds a plain pointer; a shared_ptr would form a
  // cycle that keeps both alive.
  expandButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                          [self](platform::ui::Control&) { self->didClickExpandButton(); });
}

void HistoryActivityExtendedGraphView::setUpMarker() {
  if (auto marker = ExtendedActivityGraphToolTipView::instantiate()) {
    // The marker needs the chart to find the slot's width and the other highlighted bars.
    marker->setChartView(activityGraphView);
    activityGraphView->setMarker(marker);
    // The tallest bar reaches the top of the plot: the room above it holds that bar's whole box,
    // which the chart would otherwise turn down onto the bar.
    activityGraphView->extraTopOffset = std::max(ag::kExtendedTopOffset, marker->frame().height());
  }
}

void HistoryActivityExtendedGraphView::setUpChart() {
  auto& chart = *activityGraphView;
  chart.setDelegate(std::dynamic_pointer_cast<platform::charts::ChartViewDelegate>(
      std::static_pointer_cast<platform::ui::View>(shared_from_this())));
  ag::setUpCommon(chart, ag::kExtendedTopOffset);
  // Off just until the first update, where configureLeftAxisLabels turns this axis on.
  chart.leftAxis()->enabled = false;
  chart.extraLeftOffset = 0;
  chart.highlightPerDragEnabled = false;
  for (const auto& axis : std::vector<std::shared_ptr<platform::charts::AxisBase>>{
           chart.xAxis(), chart.leftAxis(), chart.rightAxis()})
    axis->gridColor = platform::graphics::Color::clear();
  chart.maxVisibleCount = 4;
  setUpMarker();
}

void HistoryActivityExtendedGraphView::update(std::shared_ptr<ActivityHistoryViewModel> model) {
  viewModel = std::move(model);
  auto& chart = *activityGraphView;
  const auto* vm = viewModel.get();
  const auto bars = ag::preparedBars(vm, 0.7);
  ag::setChartData(chart, bars);
  const bool welcome = ag::applyNoDataState(chart, *welcomDisplayView, bars, vm);
  // The two texts are set on each update that shows the welcome view, so the suggestion follows
  // whether a watch is paired at that time.
  if (welcome) {
    requiredOutlet(welcomDisplayView->welcomeTitleLabel, "HistoryActivityExtendedGraphView",
                   "welcomeTitleLabel")
        .setText(localized("def_welcome_no_readings_message"));
    requiredOutlet(welcomDisplayView->welcomeDescriptionLabel, "HistoryActivityExtendedGraphView",
                   "welcomeDescriptionLabel")
        .setText(localized(UserProfileManager::hasPairedKorvaneWatch(true)
                               ? "empty_text_activity_use_korvane_suggestion"
                               : "history_activity_connect_to_apple_health_message"));
  }
  chart.setVisibleXRange(ag::kVisibleBars, ag::kVisibleBars);
  ag::highlight(chart, vm);

  ag::configureXAxis(chart, vm);
  chart.rightAxis()->enabled = false;
  auto& x = *chart.xAxis();
  // The labels are made invisible but not switched off, and configureXAxis has still given them a
  // formatter.
  x.labelTextColor = platform::graphics::Color::clear();
  x.drawGridLinesEnabled = false;
  x.axisLineColor = platform::graphics::Color::clear();

  const double top = static_cast<double>(activityHistoryMaximumSteps(vm)) + ag::kExtendedTopSpace;
  auto& axis = *chart.leftAxis();
  ag::configureLeftAxisLabels(axis, viewModel, top);
  axis.labelFont = WQFonts::latoBold12();
  axis.forceLabelsEnabled = true;
  axis.setGranularity(1);
  // Forced labels split the axis evenly. A goal of 10000 that no day exceeds gives a top of 10030
  // and 24 steps of about 418; the topmost label then covers 9821 to 10238 and so carries the
  // goal.
  axis.setLabelCount(ag::kExtendedLabelCount, true);
  if (top > 0) {
    const int64_t goal = ag::stepGoal(vm);
    // Without a goal of at least 1 the line lies at 0, along the foot of the bars.
    auto line = std::make_shared<platform::charts::LimitLine>(
        vm && vm->userGoals && goal >= 1 ? static_cast<double>(goal) : 0.0);
    line->setLineWidth(1);
    line->xOffset = 0;
    line->lineColor = colorFromHexString("#D8D8D8", 0.5);
    line->drawLabelEnabled = false;
    axis.addLimitLine(line);
  }
  ag::finishUpdate(chart, vm);
  setUpMarker();
}

void HistoryActivityExtendedGraphView::didClickExpandButton() {
  isExpand = !isExpand;
  applyExpandState();
}

void HistoryActivityExtendedGraphView::applyExpandState() {
  applyGraphExpandState(*this, *expandButton, isExpand, notificationname::activityGraphExpand(),
                        "HistoryActivityExtendedGraphView");
}

void HistoryActivityExtendedGraphView::layoutSubviews() {
  View::layoutSubviews();
  takeGraphExpandStateFromOrientation(*expandButton, isExpand);
  const auto b = bounds();
  activityGraphView->setFrame(b);
  welcomDisplayView->setFrame(b);
  placeExpandButton(*expandButton, b);
}

void HistoryActivityExtendedGraphView::chartTranslated(platform::charts::ChartViewBase& chart,
                                                       double,
                                                       double) {
  auto model = viewModel;
  // The next page is loaded when the view's left edge is within the first two slots, no paging is
  // under way, and the full list is longer than both one page and what is loaded.
  if (!model || chart.lowestVisibleX() >= 2 || model->isPaging ||
      model->readingsDataSource.size() == model->activityReadingList.size() ||
      model->activityReadingList.size() <= static_cast<size_t>(ActivityHistoryViewModel::pageSize))
    return;
  // The bars have to be rebuilt from the longer list before update draws them.
  model->loadNextPage();
  model->buildPeriodChart();
  update(model);
  const auto count = static_cast<double>(model->readingsDataSource.size());
  // update has just scrolled to the latest bars, so the view is moved back. With 60 rows loaded, a
  // pageIndex of 2 and pages of 30, it goes to 30; with 70 rows and a pageIndex of 3, to 10.
  activityGraphView->moveViewToX(
      count - static_cast<double>((model->pageIndex - 1) * ActivityHistoryViewModel::pageSize));
}

}  // namespace vantaline
