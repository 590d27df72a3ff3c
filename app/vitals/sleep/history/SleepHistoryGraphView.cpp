/*
 * Draws the nights of a sleep history as a bar chart, in a compact form or an extended one
 * according to the history's view type. setUpChart makes the lasting settings and needs a view
 * already owned by a shared pointer; after that, update is the way in for new nights. It stores
 * the nights and bars first, because the axes, the goal line and the empty state are all worked
 * out from them. In the extended form a tap on a bar hands its night to barClickActionBlock, and
 * scrolling towards the oldest bar loads another page and runs update again.
 */
#include "vitals/sleep/history/SleepHistoryGraphView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "history/CompressedGraphHelpers.h"
#include "history/GraphToolTips.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowScene.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/activity/ActivityHistoryGraphs.h"

namespace vantaline {

namespace sleephistorygraph {

using platform::charts::AxisDependency;
using platform::ui::Rect;

constexpr const char* kDark = "#0A1F44";
constexpr const char* kScreen = "HISTORY_SLEEP";
// Bars shown at once when no view model is set to give the number.
constexpr double kVisibleBars = 4;
constexpr double kExpandButtonSize = 44;
// Compared with the screen's native bounds, so it counts pixels and not points.
constexpr double kSmallScreenNativeHeight = 1136;

// Asked again at every call; no answer is kept in this view.
bool isExtended() {
  return sleepHistoryViewType() == FeatureType::EXTENDED;
}

platform::graphics::Color dark() {
  return colorFromHexString(kDark, 1);
}

// The compact chart's bubble over each bar, no wider than its bar's slot: every bar shows one,
// so a bubble wider than the slot would run into its neighbour's. All bubbles share one text
// size, the largest at which the widest of them fits (down to 8 points); below that the hours
// and the minutes stand on two lines.
class SlotFittedToolTipView : public HistorySleepGraphToolTipView {
 public:
  SlotFittedToolTipView(platform::graphics::Font font,
                        platform::graphics::Color color,
                        platform::graphics::Color textColor,
                        platform::ui::EdgeInsets insets)
      : HistorySleepGraphToolTipView(color, font, textColor, insets), fullFont_(std::move(font)) {}

  // Sizes are scaled in proportion to the text's width and rounded down to half points, so that
  // rounding never widens the text. With an 11 point font, a room of 30 and a widest text of 36,
  // 11 * 30 / 36 is 9.17, which gives 9. With a room of 20 it gives 6, under the smallest size, so
  // the text is set at 8 points on two lines.
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override {
    // One marker serves every bar, so the size chosen for the bar before is undone here.
    // widestText also starts from the label's current width, which has to be that of the full
    // size.
    font = fullFont_;
    const double slot = visibleSlotWidth(chartView().get());
    // The least width yields to a narrow slot too.
    if (slot > kGap)
      minimumSize.width = std::min(kLeastWidth, slot - kGap);
    // The font and the least width are set before this call, and the label is looked at only after
    // it.
    HistorySleepGraphToolTipView::refreshContent(entry, highlight);
    if (!label)
      return;
    // Room for the text itself: the slot less the gap between bubbles and the insets on both
    // sides. Without a usable slot this is not positive, and the text then stays at its full size.
    const double room = slot - kGap - insets.left - insets.right;
    const double widest = widestText();
    if (!(room > 0) || widest <= room)
      return;
    const double size = std::floor(fullFont_.pointSize() * room / widest * 2) / 2;
    font = fullFont_.withSize(std::max(kSmallest, size));
    if (size >= kSmallest)
      return setLabel(label);
    // Only the first space turns into a line break; a text without a space stays on one line.
    std::string twoLines = *label;
    if (const auto space = twoLines.find(' '); space != std::string::npos)
      twoLines[space] = '\n';
    setLabel(twoLines);
    // The box above the arrow holds both lines, with the top's room below them too.
    markerSize.height =
        std::max(markerSize.height, labelSize().height + 2 * insets.top + arrowSize.height);
  }

 private:
  static constexpr double kGap = 4;
  static constexpr double kSmallest = 8;
  static constexpr double kLeastWidth = 40;

  // The widest bubble text of the bars shown with bubbles, at the full size.
  double widestText() const {
    // Goes over all highlighted bars and not just the one being drawn. Each bubble therefore
    // arrives at the same width, and so at the same font size. The current label is the starting
    // value, which also serves when the chart has no data.
    auto chart = chartView();
    auto data = chart ? chart->data() : nullptr;
    double widest = labelSize().width;
    if (!data)
      return widest;
    // Measured with the full font and not with the current one, since the scaling in
    // refreshContent starts from the full size.
    const platform::graphics::TextAttributes attributes(fullFont_, textColor);
    for (const auto& highlight : chart->highlighted())
      if (auto shown = data->entryForHighlight(highlight))
        if (auto text = hoursAndMinutesText(shown->y))
          widest = std::max(widest,
                            platform::graphics::AttributedString(*text, attributes).size().width);
    return widest;
  }

  platform::graphics::Font fullFont_;
};

double portraitHeight() {
  return mainScreenIsPhone() ? 200 : 300;
}

// On a phone, the part of the screen's height left free of the graph in landscape. On a tablet it
// is the graph's height itself, used when the view has no parent to measure.
double landscapeReserve() {
  return mainScreenIsPhone() ? 140 : 300;
}

// The line has no text of its own: the goal's words come from the left axis, through
// SleepHistoryGraphYValueFormatter.
std::shared_ptr<platform::charts::LimitLine> goalLine(bool extended, double limit) {
  auto line = std::make_shared<platform::charts::LimitLine>(limit, "");
  if (extended) {
    line->setLineWidth(1);
    line->valueFont = WQFonts::latoRegular(10);
    line->lineColor = colorFromHexString("#D8D8D8", 0.5);
  } else {
    line->setLineWidth(0.5);
    line->lineDashLengths = {3, 2};
    line->labelPosition = platform::charts::LimitLabelPosition::leftTop;
    line->valueFont = platform::graphics::FontRegistry::shared().systemFont(10);
    line->lineColor = dark();
  }
  return line;
}

}  // namespace sleephistorygraph

namespace shg = sleephistorygraph;

// --- formatters

SleepHistoryXValueFormatter::SleepHistoryXValueFormatter(
    std::vector<SleepHistoryViewModel::Night> dataSource)
    : _dataSource(std::move(dataSource)) {}

SleepHistoryXValueFormatter::SleepHistoryXValueFormatter(
    std::vector<SleepHistoryViewModel::Night> dataSource,
    SleepHistoryViewModel::PeriodDays days)
    : _dataSource(std::move(dataSource)), days_(days) {}

// There are two ways to a date. With period days the position alone gives it, so days without a
// night are labelled too; without them the position counts through the nights, starting at 1.
std::string SleepHistoryXValueFormatter::stringForValue(double value,
                                                        const platform::charts::AxisBase&) {
  if (!_dataSource.empty() && shg::isExtended())
    return "";
  // Has to come before the casts below: turning an infinite or NaN value into an integer is
  // undefined.
  if (!std::isfinite(value))
    return "";
  if (days_) {
    // Only whole positions inside the period have a day: with a count of 7 those are 1 to 7, while
    // 0, 2.5 and 8 stay blank.
    if (value != std::trunc(value) || value < 1 || value > days_->count)
      return "";
    // Noon of the local day, written in a zone without offset, names that day.
    constexpr double secondsPerDay = 86'400;
    // Position 1 is the first day itself, hence the - 1. With first at 20000, position 3 is day
    // 20002, and its noon is 20002 * 86400 + 43200 = 1728216000 seconds. Noon lies twelve hours
    // from either midnight.
    const platform::Date noon((days_->first + value - 1) * secondsPerDay + secondsPerDay / 2);
    return dateString(noon, 0, appLocalizedLanguage(), localized(dayMonthFormat()));
  }
  // The range is tested while the value is still a double, so the cast below never sees a negative
  // or oversized number. Position 2.5 counts as 2 and reads the night at index 1.
  const double whole = std::trunc(value);
  if (whole < 1 || whole > static_cast<double>(_dataSource.size()))
    return "";
  const auto& night = _dataSource[static_cast<size_t>(whole) - 1];
  if (!night)
    return "";
  // A night without an end time is labelled with the current date, in the night's own time zone.
  const platform::Date date = night->sleepEndTime.value_or(platform::Clock::now());
  return dateString(date, night->timezone, appLocalizedLanguage(), localized(dayMonthFormat()));
}

SleepHistoryGraphYValueFormatter::SleepHistoryGraphYValueFormatter(
    SleepHistoryViewModel::Night viewModel)
    : viewModel(std::move(viewModel)) {}

// Of all the positions on the axis only the goal's gets a text. The comparison is exact: with a
// goal of 480, position 480 is labelled and 479 is not. This relies on configureYAxis asking for a
// position at every minute.
std::string SleepHistoryGraphYValueFormatter::stringForValue(double value,
                                                             const platform::charts::AxisBase&) {
  if (!viewModel || !viewModel->userGoals)
    return "";
  const double goal = drawnSleepGoal(viewModel.get());
  if (goal <= 0 || value != goal)
    return "";
  std::string title = localized("def_goal");
  // The parameter is an unsigned char because toupper is undefined for negative char values.
  if (shg::isExtended())
    std::transform(title.begin(), title.end(), title.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return title + " \n" + viewModel->userGoalTimeLimitLineText;
}

// Compact, the axis ends at the longest night or at the goal, whichever is higher. Extended, it
// ends at a whole multiple of the goal, at least twice: with a goal of 450, a highest value of 500
// gives 900, and one of 1000 gives 3 * 450 = 1350. Without nights it is 0.
double sleepHistoryAxisMaximum(const std::vector<SleepHistoryViewModel::Night>& nights,
                               const SleepHistoryViewModel* model,
                               bool extended) {
  if (nights.empty())
    return 0;
  // Starting from the goal keeps its line within the axis even when every night is shorter.
  double highest = drawnSleepGoal(nights.front().get());
  for (const auto& night : nights)
    if (night)
      highest = std::max(highest, drawnSleepMinutes(*night));
  if (!extended)
    return highest;
  double goal = 0;
  if (model && model->userGoals)
    goal = std::min(static_cast<double>(model->userGoals->sleepGoal()), maximumDrawnSleepMinutes);
  // Without a goal there is nothing to take multiples of, and the division below would be by zero.
  if (2 * goal <= 0)
    return highest;
  // The first multiple from twice the goal on that holds the longest night.
  const double multiple = std::max(2.0, std::ceil(std::trunc(highest) / goal));
  return multiple * goal;
}

// --- the view

SleepHistoryGraphView::SleepHistoryGraphView(platform::ui::Rect frame) : View(frame) {
  historyGraphView = std::make_shared<platform::charts::BarChartView>(bounds());
  addSubview(historyGraphView);
  noHistoryDataView = NoReadingsView::create(bounds());
  noHistoryDataView->setType(NoReadingViewType::welcome);
  noHistoryDataView->setHidden(true);
  addSubview(noHistoryDataView);
  expandButton = std::make_shared<platform::ui::Button>(
      shg::Rect(0, 0, shg::kExpandButtonSize, shg::kExpandButtonSize));
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  expandButton->accessibilityIdentifier = "sleepGraphExpandButton";
  expandButton->setHidden(true);
  addSubview(expandButton);
  heightConstraint = platform::ui::LayoutConstraint::constant(
      historyGraphView, platform::ui::LayoutAttribute::height, frame.height());
  // A shared pointer captured here would let the view's own button keep the view alive.
  auto* self = this;
  expandButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                          [self](platform::ui::Control&) { self->didClickExpandButton(); });
}

// Kept apart from the constructor because shared_from_this works only once a shared pointer owns
// the view.
void SleepHistoryGraphView::setUpChart() {
  auto& chart = *historyGraphView;
  chart.setDelegate(std::dynamic_pointer_cast<platform::charts::ChartViewDelegate>(
      std::static_pointer_cast<platform::ui::View>(shared_from_this())));
  chart.chartDescription.enabled = false;
  chart.rightAxis()->enabled = false;
  chart.extraTopOffset = 40;
  chart.extraLeftOffset = 0;
  chart.drawMarkers = true;
  chart.setBackgroundColor(platform::graphics::Color::clear());
  chart.legend().enabled = false;
  // With highlighting by tap and drag turned off, the bubbles stay on the bars that update passes
  // in.
  chart.highlightPerTapEnabled = false;
  chart.highlightPerDragEnabled = false;
  chart.pinchZoomEnabled = false;
  chart.scaleXEnabled = false;
  chart.scaleYEnabled = false;
  chart.doubleTapToZoomEnabled = false;
  chart.noDataFont = WQFonts::latoRegular(15);
  chart.noDataTextColor = shg::dark();
  chart.setScaleMinima(1, 1);
  updateGoalLimitLine();
  setUpMarker();
  if (shg::isExtended()) {
    // The chart holds the recognizer and this view holds the chart, so a strong pointer in the
    // handler would close a cycle and the view would never be freed.
    std::weak_ptr<SleepHistoryGraphView> weak =
        std::static_pointer_cast<SleepHistoryGraphView>(shared_from_this());
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer& recognizer) {
          auto graph = weak.lock();
          if (!graph || recognizer.state() != platform::ui::GestureRecognizerState::ended)
            return;
          graph->chartTappedAt(recognizer.locationInView(graph->historyGraphView.get()));
        });
    tap->setCancelsTouchesInView(true);
    chart.addGestureRecognizer(tap);
  }
}

void SleepHistoryGraphView::setUpMarker() {
  auto& chart = *historyGraphView;
  if (!shg::isExtended()) {
    auto marker = std::make_shared<shg::SlotFittedToolTipView>(
        fontNamed("Lato-Bold", 11), shg::dark(), platform::graphics::Color::whiteColor(),
        graphToolTipInsets);
    marker->minimumSize = platform::graphics::Size{40, 25};
    marker->setChartView(historyGraphView);
    chart.setMarker(marker);
    return;
  }
  // The extended label can fail to load. The chart's marker is then left as it was, and
  // addTutorialBarView does nothing.
  extendedGraphToolTipView = ExtendedActivityGraphToolTipView::instantiate();
  if (!extendedGraphToolTipView)
    return;
  extendedGraphToolTipView->setChartView(historyGraphView);
  if (extendedGraphToolTipView->markerDotImageView)
    extendedGraphToolTipView->markerDotImageView->setHidden(false);
  chart.setMarker(extendedGraphToolTipView);
}

void SleepHistoryGraphView::update(std::shared_ptr<platform::charts::BarData> entries,
                                   std::vector<SleepHistoryViewModel::Night> sleepViewModels,
                                   std::vector<platform::charts::Highlight> highlights) {
  const bool extended = shg::isExtended();
  // An empty set stands in for null, because the code below and configureXAxis read the entries
  // without testing them.
  if (!entries)
    entries = std::make_shared<platform::charts::BarData>();
  entries->setDrawValues(false);
  // Both members are set before the axes are configured: their ranges, label counts and formatters
  // are taken from them.
  _sleepEntries = std::move(sleepViewModels);
  _sleepGraphEntries = entries;
  entries->barWidth = extended ? 0.7 : 0.75;
  configureXAxis();
  configureYAxis();
  auto& chart = *historyGraphView;
  if (entries->dataSetCount() > 0) {
    updateNoDataView();
    chart.setData(entries);
  } else {
    chart.setData(nullptr);
    updateNoDataView();
  }
  // The same number as least and greatest range fixes the zoom, so the width of a bar's slot does
  // not depend on how many nights there are.
  const double visible = viewModel ? viewModel->visibleBarRange() : shg::kVisibleBars;
  chart.setVisibleXRange(visible, visible);
  chart.highlightValues(highlights);
  if (auto data = chart.data())
    data->notifyDataChanged();
  chart.notifyDataSetChanged();
  // Bars laid out over their period's days end the view at the latest one's day; bars that
  // follow one another end it at the axis maximum, after the latest bar.
  const auto data = chart.barData();
  // xMax + 0.5 is the right edge of the latest bar's slot, and taking off the visible range gives
  // the left edge of the view. With the latest bar on day 30 and 7 bars visible, that is 23.5,
  // which shows days 24 to 30.
  if (sleepHistoryViewType() == FeatureType::STANDARD)
    chart.moveViewToX(viewModel && viewModel->chartDays && data && data->entryCount() > 0
                          ? data->xMax() + 0.5 - visible
                          : chart.xAxis()->axisMaximum());
  chart.setNeedsDisplay();
  // Comes after configureYAxis, which removes the limit lines; called before it, the goal line
  // would be lost.
  updateGoalLimitLine();
}

void SleepHistoryGraphView::configureXAxis() {
  const bool extended = shg::isExtended();
  auto& axis = *historyGraphView->xAxis();
  axis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  axis.gridColor = platform::graphics::Color::clear();
  axis.setGranularity(1);
  // The first bar stands at 1, so a start at 0.5 puts it in the middle of its slot.
  axis.setAxisMinimum(extended ? -1 : 0.5);
  axis.spaceMin = extended ? 0.5 : 0;
  // Bars laid out over their period's days stand each on its day, every slot labelled with its
  // date.
  const auto days = viewModel ? viewModel->chartDays : std::nullopt;
  // A maximum fixed for an earlier period would otherwise stay in force when the next nights come
  // without period days.
  axis.resetCustomAxisMax();
  if (days)
    axis.setAxisMaximum(days->count + 0.5);
  const int bars = days ? days->count : static_cast<int>(_sleepEntries.size());
  // The limit is set ahead of the count and one above it, so the count asked for is within it; it
  // is at least 1 when there are no bars.
  axis.setAxisMaxLabels(std::max(1, bars + 1));
  axis.setLabelCount(bars, false);
  const bool small =
      platform::ui::Screen::main().nativeBounds().height() == shg::kSmallScreenNativeHeight;
  axis.labelFont = WQFonts::latoRegular(small ? 10 : 11);
  axis.labelTextColor = shg::dark();
  // Compact, each night has one unit of the axis with its bar in the middle: the axis ends half
  // a unit after the latest night as it starts half a unit before the first, with no empty slot.
  axis.spaceMax = extended ? 1 : 0.5 - _sleepGraphEntries->barWidth / 2;
  axis.granularityEnabled = true;
  axis.drawAxisLineEnabled = false;
  axis.drawGridLinesEnabled = false;
  // The formatter holds its own copy of the list, so it is made anew on each update.
  axis.setValueFormatter(days ? std::make_shared<SleepHistoryXValueFormatter>(_sleepEntries, *days)
                              : std::make_shared<SleepHistoryXValueFormatter>(_sleepEntries));
}

void SleepHistoryGraphView::configureYAxis() {
  const bool extended = shg::isExtended();
  auto& axis = *historyGraphView->leftAxis();
  axis.removeAllLimitLines();
  axis.drawAxisLineEnabled = false;
  axis.drawGridLinesEnabled = false;
  axis.granularityEnabled = true;
  axis.gridLineDashLengths = {3, 2};
  axis.gridColor = colorFromHexString("#E5EFF7", 1);
  axis.setAxisMinimum(0);
  // The extended maximum depends on the view model's goal as well as on the nights, so the model's
  // goals need to be current before update is called.
  const double top = sleepHistoryAxisMaximum(_sleepEntries, viewModel.get(), extended);
  axis.setAxisMaximum(top);
  if (extended)
    axis.drawLimitLinesBehindDataEnabled = true;
  // A position for every whole minute, so that the goal's minute is one of them.
  const int positions = static_cast<int>(std::trunc(top));
  axis.setAxisMaxLabels(positions);
  axis.setLabelCount(positions, false);
  axis.enabled = true;
  axis.labelFont = extended ? fontNamed("Lato-Bold", 12) : WQFonts::latoRegular(11);
  axis.labelTextColor = shg::dark();
  // The first night in the list speaks for the whole chart: its goal is the one labelled here and
  // drawn by updateGoalLimitLine.
  axis.setValueFormatter(std::make_shared<SleepHistoryGraphYValueFormatter>(
      _sleepEntries.empty() ? nullptr : _sleepEntries.front()));
  axis.yOffset = -10;
}

// Clears the lines first, so repeated calls never stack them. No line is drawn for an empty list,
// a null first night or a goal of zero; a goal above the drawn maximum is drawn at that maximum.
void SleepHistoryGraphView::updateGoalLimitLine() {
  auto& axis = *historyGraphView->leftAxis();
  axis.removeAllLimitLines();
  if (_sleepEntries.empty() || !_sleepEntries.front())
    return;
  const double goal = std::min(_sleepEntries.front()->userGoalTotalTime, maximumDrawnSleepMinutes);
  if (goal > 0)
    axis.addLimitLine(shg::goalLine(shg::isExtended(), goal));
}

// Tells three cases apart: with bars, neither message shows; without bars but with sleep records
// stored, the chart shows its own short text; with no records at all, the welcome view covers the
// chart.
void SleepHistoryGraphView::updateNoDataView() {
  auto& chart = *historyGraphView;
  if (_sleepGraphEntries && _sleepGraphEntries->dataSetCount() > 0) {
    chart.noDataText.clear();
    noHistoryDataView->setHidden(true);
    return;
  }
  if (hasStoredSleepRecords()) {
    chart.noDataText = localized("chart_no_data_text");
    noHistoryDataView->setHidden(true);
    return;
  }
  chart.noDataText.clear();
  if (noHistoryDataView->welcomeTitleLabel)
    noHistoryDataView->welcomeTitleLabel->setText(localized("no_sleep_recorded_label"));
  if (noHistoryDataView->welcomeDescriptionLabel)
    noHistoryDataView->welcomeDescriptionLabel->setText(localized("use_kv_measure_sleep_label"));
  noHistoryDataView->setHidden(false);
}

// The bar's rectangle in the chart's pixels, from its value down to zero. A bar at 3 with a width
// of 0.7 reaches from 2.65 to 3.35 on the axis. A highlight without an entry gives an empty
// rectangle, which callers recognise by its width.
platform::ui::Rect SleepHistoryGraphView::barBounds(
    const platform::charts::Highlight& highlight) const {
  auto data = historyGraphView->barData();
  auto entry = data ? data->entryForHighlight(highlight) : nullptr;
  if (!entry)
    return {};
  const double half = data->barWidth / 2;
  const auto topLeft =
      historyGraphView->pixelForValues(entry->x - half, entry->y, shg::AxisDependency::left);
  const auto bottomRight =
      historyGraphView->pixelForValues(entry->x + half, 0, shg::AxisDependency::left);
  return shg::Rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

void SleepHistoryGraphView::chartTappedAt(platform::graphics::Point point) {
  auto& chart = *historyGraphView;
  // The chart may name a bar for a point that lies beside or above it, so the point is checked
  // against the bar's rectangle before it counts.
  const auto highlight = chart.highlightByTouchPoint(point);
  if (!highlight)
    return;
  const auto bar = barBounds(*highlight);
  if (bar.width() <= 0)
    return;
  // Inside the bar's sides and below its top; a tap above the bar is not on it.
  if (!(bar.minY() < point.y && bar.minX() < point.x && point.x < bar.maxX()))
    return;
  auto entry = chart.entryForTouchPoint(point);
  if (!viewModel || !entry || !std::isfinite(entry->x))
    return;
  // A bar's x is a position on the axis and not an index into the nights; the view model
  // translates it, and gives nothing where no night belongs to it.
  const auto index = viewModel->nightIndexAtBarX(entry->x);
  if (!index)
    return;
  if (barClickActionBlock)
    barClickActionBlock(viewModel->singleSleepViewModels[*index]);
}

void SleepHistoryGraphView::addTutorialBarView() {
  const auto b = historyGraphView->bounds();
  // Takes the bar found at the middle of the chart, so the chart needs its data and its layout
  // before this is called.
  const auto highlight = historyGraphView->highlightByTouchPoint({b.midX(), b.midY()});
  if (!highlight || !extendedGraphToolTipView)
    return;
  const auto bar = barBounds(*highlight);
  if (bar.width() <= 0)
    return;
  const double tip = extendedGraphToolTipView->frame().height();
  // The frame holds the bar and the night's label over it. The label's box is wider than the bar
  // and its neighbours' boxes stand a few points off it, so the frame hugs the box as the chart
  // fits it to the bar's slot, with a point to spare either side.
  const double width = std::max(bar.width() + 10, extendedGraphToolTipView->boxWidth() + 2);
  tutorialBarView = std::make_shared<platform::ui::View>(
      shg::Rect(bar.midX() - width / 2, bar.minY() - tip - 5, width, bar.height() + tip + 10));
  addSubview(tutorialBarView);
}

void SleepHistoryGraphView::didClickExpandButton() {
  // Flipped first, because updateForExpansion reads isExpand as the state to move to.
  isExpand = !isExpand;
  updateForExpansion();
}

void SleepHistoryGraphView::updateForExpansion() {
  // A phone without a window scene can not turn: nothing is recorded then.
  if (mainScreenIsPhone() && !platform::ui::WindowScene::firstConnected())
    return;
  analyticsEvents().trackAction(
      isExpand ? "HISTORY_SLEEP_EXPAND_GRAPH_ACTION" : "HISTORY_SLEEP_COLLAPSE_GRAPH_ACTION",
      shg::kScreen);
  applyGraphExpandState(*this, *expandButton, isExpand, notificationname::sleepGraphExpand(),
                        "SleepHistoryGraphView");
}

void SleepHistoryGraphView::layoutSubviews() {
  View::layoutSubviews();
  const auto b = bounds();
  historyGraphView->setFrame(b);
  noHistoryDataView->setFrame(b);
  placeExpandButton(*expandButton, b);
  // The compact form leaves the height constraint alone; only the extended one sets its height
  // from the device and its orientation.
  if (!shg::isExtended())
    return;
  const bool landscape = isLandscapeOrientation(platform::ui::Screen::main().orientation());
  double height = shg::portraitHeight();
  if (mainScreenIsPhone()) {
    // Turning the phone also changes the expanded state, so the button and isExpand are brought in
    // line with the orientation here.
    takeGraphExpandStateFromOrientation(*expandButton, isExpand);
    // On a screen 390 points high in landscape, 140 are held back and the graph gets 250.
    if (landscape)
      height = platform::ui::Screen::main().bounds().height() - shg::landscapeReserve();
  } else if (landscape) {
    auto parent = superview();
    height = parent ? parent->bounds().height() : shg::landscapeReserve();
  }
  heightConstraint->setConstant(height);
}

void SleepHistoryGraphView::chartTranslated(platform::charts::ChartViewBase& chart,
                                            double,
                                            double) {
  if (!shg::isExtended())
    return;
  auto model = viewModel;
  // The oldest loaded bar stands at 1, so a left edge below 2 means that the user has nearly
  // reached it. The compact form has returned above and never loads pages here.
  if (!model || chart.lowestVisibleX() >= 2 || !model->canLoadNextPage())
    return;
  // The order matters: the page is loaded, the nights and bars are built again from it, and only
  // then does update read them from the model.
  model->loadNextPage();
  model->buildSleepViewModels(true);
  update(model->barChartDataEntries, model->singleSleepViewModels, model->graphHighLights);
  // Puts the view back near the nights it showed, which the older ones have pushed to the right.
  // With a pageSize of 10, a pageIndex of 3 and 25 entries, 25 - 20 = 5 nights are new, and the
  // view moves to 5.
  const auto count = static_cast<double>(model->dataEntries.size());
  historyGraphView->moveViewToX(
      count - static_cast<double>(SleepHistoryViewModel::pageSize * (model->pageIndex - 1)));
}

}  // namespace vantaline
