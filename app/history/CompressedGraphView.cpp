/*
 * Keeps a sideways-scrolling line chart, its date label and its selected point in step with a view
 * model reached only through virtual functions. A drag turns the chart's visible x bounds into
 * whole positions, those into dates, and near the left edge into a page load that ends in a
 * rebuild shifted by the added positions. A repeating timer watches the highest visible x and
 * refits the data and y axis once it rests. setUpChart() has to run on an instance owned by a
 * shared_ptr, and before layOutGraph(), which sets the height constraint it creates.
 */
#include "history/CompressedGraphView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace compressedgraph {

// A chart position as a whole number, or none when it is not finite or out of range.
std::optional<int64_t> wholePosition(double value) {
  // The upper test is >= because the largest int64_t has no exact double: it converts to 2^63, one
  // past the range. Casting such a value, an infinity or a NaN would be undefined behaviour.
  if (!std::isfinite(value) || value <= static_cast<double>(std::numeric_limits<int64_t>::min()) ||
      value >= static_cast<double>(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  return static_cast<int64_t>(value);
}

}  // namespace compressedgraph

// The traits are held by reference, so they must outlive the view. visibleWindow, periodStep and
// expandNotification default to null and are called unchecked, so a vital has to supply them.
// Wiring that needs a pointer to this view waits for setUpChart(), since shared_from_this() cannot
// be used during construction.
CompressedGraphView::CompressedGraphView(platform::ui::Rect frame,
                                         const CompressedGraphTraits& traits)
    : View(frame), traits_(traits) {
  const platform::ui::Rect bounds = this->bounds();
  dateLabel = std::make_shared<GraphDateLabel>(
      platform::ui::Rect(40, 0, bounds.width() - 80, traits.dateLabelHeight));
  dateLabel->setFont(appFont(FontStyle::bold, 13));
  dateLabel->setTextColor(colorFromHexString(labelColor, 1));
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  expandButton = std::make_shared<platform::ui::Button>();
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  placeExpandButton(*expandButton, bounds);
  // The lower bound of 0 keeps the chart's height from turning negative when the view is built
  // with a frame shorter than the header.
  const platform::ui::Rect chartFrame(0, traits.headerHeight, bounds.width(),
                                      std::max(0.0, bounds.height() - traits.headerHeight));
  chartView = std::make_shared<platform::charts::LineChartView>(chartFrame);
  noReadingsView = NoReadingsView::create(chartFrame);
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{chartView, noReadingsView,
                                                                  dateLabel, expandButton})
    addSubview(view);
}

CompressedGraphView::~CompressedGraphView() {
  if (graphReloadingTime)
    graphReloadingTime->invalidate();
}

void CompressedGraphView::setUpChart() {
  const double height = bounds().height();
  // With a view 300 high and a header of 24, the constraint holds the view at 300 or the chart
  // alone at 276, depending on the traits. layOutGraph() later replaces the constant in either
  // case.
  heightConstraint =
      traits_.heightOnView
          ? platform::ui::LayoutConstraint::constant(shared_from_this(),
                                                     platform::ui::LayoutAttribute::height, height)
          : platform::ui::LayoutConstraint::constant(
                chartView, platform::ui::LayoutAttribute::height, height - traits_.headerHeight);
  // The button and the chart belong to this view, so their callbacks hold it weakly; a strong
  // pointer would form a cycle and the view would never be destroyed.
  auto weak = weakAs<CompressedGraphView>();
  onButtonTap(*expandButton, weak, &CompressedGraphView::didClickExpandButton);
  chartView->clearValues();
  configureHistoryChart(*chartView, weak, platform::graphics::Color::clear(), true, true);
  chartView->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
          self->handleSingleTap(recognizer.locationInView(self->chartView.get()));
      }));
  if (auto marker = CompressedGraphToolTipView::instantiate()) {
    marker->setChartView(chartView);
    chartView->setMarker(marker);
  }
  noReadingsView->setHidden(true);
  chartView->noDataText = "";
}

// --- Positions and window ---

std::optional<std::pair<int64_t, int64_t>> CompressedGraphView::visiblePositions(
    bool roundUpper) const {
  // The bounds are not clamped to the series. On the axis of setPositionRange() they can reach
  // from −1 up to the count, so visibleDates() must accept positions just outside the data.
  const double lowest = chartView->lowestVisibleX();
  const double highest = chartView->highestVisibleX();
  const bool roundStart =
      traits_.roundsHalfYearStart && hasModel() && periodType() == ReadingFetchType::halfYearly;
  // Taking the ceiling of the magnitude and restoring the sign rounds away from zero: 2.1 gives 3
  // and −0.4 gives −1. With roundStart the same values give 2 and 0.
  const auto lower = compressedgraph::wholePosition(
      roundStart ? std::round(lowest) : std::copysign(std::ceil(std::abs(lowest)), lowest));
  // A highest x of 8.7 gives 8 when truncated, leaving out the position that is only partly
  // reached, and 9 with roundUpper.
  const auto upper =
      compressedgraph::wholePosition(roundUpper ? std::round(highest) : std::trunc(highest));
  if (!lower || !upper)
    return std::nullopt;
  return std::make_pair(*lower, *upper);
}

void CompressedGraphView::styleXAxis() {
  auto& axis = *chartView->xAxis();
  axis.enabled = true;
  axis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  axis.labelFont =
      traits_.boldXAxisLabels ? appFont(FontStyle::bold, 10) : WQFonts::latoRegular(11);
  axis.labelTextColor = colorFromHexString(labelColor, 1);
  axis.granularityEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.axisLineColor = platform::graphics::Color::clear();
}

void CompressedGraphView::fitAxes(double count, int labelCount, double smallest, double largest) {
  auto& xAxis = *chartView->xAxis();
  xAxis.setAxisMaximum(count);
  xAxis.setAxisMinimum(0);
  xAxis.setGranularity(1);
  xAxis.setLabelCount(labelCount);
  chartView->setVisibleXRangeMaximum(count);
  auto& leftAxis = *chartView->leftAxis();
  leftAxis.setAxisMaximum(largest + 20);
  // The test and the margin use different numbers: a smallest value of 40 starts the axis at 0,
  // while 70 starts it at 65.
  leftAxis.setAxisMinimum(smallest - 50 < 0 ? 0 : smallest - 5);
  // Only the drawn highlight goes. highLightedChartEntry and its distance from the end stay, so
  // reselectAfterReload() can bring the selection back.
  chartView->highlightValues(std::nullopt);
}

void CompressedGraphView::setPositionRange(int count) {
  auto& axis = *chartView->xAxis();
  // A free slot at either end keeps the first and last points clear of the axis texts, and a
  // label per slot keeps every position's label, however few positions there are.
  axis.setLabelCount(count + 1);
  // For a count of 7 the axis runs from −1 to 7 with 8 labels, and at most 7 units show at once
  // until applyVisibleWindow() sets the period's own window.
  axis.setAxisMaximum(count);
  chartView->setVisibleXRangeMaximum(count);
  axis.setAxisMinimum(-1);
}

void CompressedGraphView::applyVisibleWindow() {
  if (!hasModel())
    return;
  const int window = traits_.visibleWindow(periodType());
  // Period types without positions keep no fixed window (the no-readings view shows instead).
  if (window <= 0)
    return;
  // Equal upper and lower limits pin the width of the visible range, so the chart always spans
  // exactly this many positions.
  chartView->setVisibleXRangeMaximum(window);
  chartView->setVisibleXRangeMinimum(window);
}

void CompressedGraphView::finishXAxis(
    std::shared_ptr<platform::charts::AxisValueFormatter> formatter) {
  auto& axis = *chartView->xAxis();
  axis.setValueFormatter(std::move(formatter));
  axis.avoidFirstLastClippingEnabled = false;
  axis.centerAxisLabelsEnabled = false;
  // Comes last because the window has to replace the wide visible range that fitAxes() or
  // setPositionRange() has set.
  applyVisibleWindow();
}

// --- Y axis and guide lines ---

void CompressedGraphView::styleLeftAxis() {
  chartView->rightAxis()->enabled = false;
  auto& axis = *chartView->leftAxis();
  axis.drawAxisLineEnabled = true;
  axis.drawLimitLinesBehindDataEnabled = true;
  axis.granularityEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = colorFromHexString(labelColor, 1);
  axis.labelPosition = platform::charts::YAxisLabelPosition::outsideChart;
  chartView->extraLeftOffset = 5;
  // A point on the plot's left edge is drawn half outside it: the value labels stand clear of
  // the widest point the data draws.
  double halfPoint = 0;
  // Reads the icons of the data the chart holds now, so the new data sets must be in place first;
  // rebuildAxesAndData() keeps that order.
  if (const auto& data = chartView->data())
    for (const auto& set : data->dataSets())
      for (const auto& entry : set->entries())
        if (entry && entry->icon)
          halfPoint = std::max(halfPoint, entry->icon->size().width / 2);
  // An icon 12 wide reaches 6 past the edge and gives an offset of 9. Without icons, or with icons
  // up to 4 wide, the minimum of 5 applies.
  axis.xOffset = std::max(5.0, halfPoint + 3);
}

void CompressedGraphView::labelEveryWholeValue() {
  auto& axis = *chartView->leftAxis();
  // Uses the axis maximum as it stands, so the axis must be fitted beforehand. A maximum of 180.7
  // gives 180 labels.
  const int labels = static_cast<int>(axis.axisMaximum());
  axis.setAxisMaxLabels(labels);
  axis.setLabelCount(labels);
}

platform::charts::RoundScale CompressedGraphView::guideScale(double minimum,
                                                             double maximum,
                                                             std::optional<double> ceiling) {
  // Fitting the axis and drawing the lines both go through this one request, which keeps axis
  // bounds and guide values in agreement. For 62 to 148, a step of 10 would need nine intervals
  // from 60 to 150, so the step becomes 20, with five intervals from 60 to 160.
  platform::charts::RoundScaleRequest request;
  request.low = minimum;
  request.high = maximum;
  request.maxIntervals = 6;
  request.granularity = 1;
  request.floor = 0;
  request.ceiling = ceiling;
  return platform::charts::roundScale(request);
}

void CompressedGraphView::fitGuideScale(double low, double high, std::optional<double> ceiling) {
  auto& axis = *chartView->leftAxis();
  const auto scale = guideScale(low, high, ceiling);
  // Written as a negation so that a NaN step is caught as well as zero or a negative one. The axis
  // then takes the plain bounds, unrounded.
  if (!(scale.step > 0)) {
    axis.setAxisMinimum(low);
    axis.setAxisMaximum(high);
    return;
  }
  axis.setAxisMinimum(scale.minimum);
  axis.setAxisMaximum(scale.maximum);
}

std::vector<double> CompressedGraphView::guideValues(std::optional<double> ceiling) const {
  const auto& axis = *chartView->leftAxis();
  // Works from the bounds already on the axis, so fitGuideScale() has to come first, with the same
  // ceiling, for the outermost lines to fall on the axis bounds.
  return guideScale(axis.axisMinimum(), axis.axisMaximum(), ceiling).ticks();
}

void CompressedGraphView::drawGuideLines(std::optional<double> ceiling) {
  auto& axis = *chartView->leftAxis();
  // The y axis is configured again on each redraw; without this removal the lines of the earlier
  // scale would stay among the new ones.
  axis.removeAllLimitLines();
  limitLineValue = guideValues(ceiling);
  for (double value : limitLineValue)
    axis.addLimitLine(makeChartLimitLine(value, gridColor, false));
}

// --- Data sets ---

std::shared_ptr<platform::charts::LineDataSet> CompressedGraphView::makeRunDataSet(
    const std::vector<platform::charts::EntryPtr>& run,
    const char* label,
    bool gap) const {
  auto set = std::make_shared<platform::charts::LineDataSet>(run, label);
  set->axisDependency = platform::charts::AxisDependency::left;
  set->setColor(platform::graphics::Color::black());
  set->drawCirclesEnabled = false;
  set->lineWidth = 3;
  set->fillAlpha = 1;
  set->valueTextColor = platform::graphics::Color::clear();
  set->drawFilledEnabled = false;
  set->mode = platform::charts::LineMode::horizontalBezier;
  // Selection works through the chart's highlight, so it stays enabled, while both indicator lines
  // are off and leave just the marker to show it.
  set->highlightEnabled = true;
  set->drawVerticalHighlightIndicatorEnabled = false;
  set->drawHorizontalHighlightIndicatorEnabled = false;
  // The points are the entries' icons; value texts stay invisible.
  set->drawValuesEnabled = false;
  // Overrides the width of 3 set above; the dashes are 3 long with spaces of 4.
  if (gap) {
    set->lineWidth = 1;
    set->lineDashLengths = {3, 4};
  }
  return set;
}

// --- Selection ---

void CompressedGraphView::highlightEntry(const platform::charts::EntryPtr& entry) {
  // A null entry leaves the present selection as it is; clearing is done in handleSingleTap().
  if (!entry)
    return;
  highLightedChartEntry = entry;
  const auto& entries = currentEntries();
  // Compares by value, not by pointer, so an entry kept from before a rebuild still matches its
  // equal in the new series.
  const auto found =
      std::find_if(entries.begin(), entries.end(),
                   [&](const platform::charts::EntryPtr& e) { return e && *e == *entry; });
  // Index 7 of 10 entries is stored as 3, and the last entry as 1. If no equal entry is found, the
  // earlier distance stays.
  if (found != entries.end())
    highLightedChartEntryXValue = static_cast<int64_t>(entries.size()) - (found - entries.begin());
  // Neighbouring runs share their boundary entry: the last set that holds it counts.
  int setIndex = 0;
  if (const auto& data = chartView->data()) {
    const auto& sets = data->dataSets();
    // There is no early exit: a later match overwrites an earlier one, which is how the last set
    // wins. Without a match the index stays 0.
    for (size_t i = 0; i < sets.size(); ++i) {
      const auto& list = sets[i]->entries();
      if (std::any_of(list.begin(), list.end(),
                      [&](const platform::charts::EntryPtr& e) { return e && *e == *entry; }))
        setIndex = static_cast<int>(i);
    }
  }
  chartView->highlightValue(entry->x, entry->y, setIndex, -1, false);
}

void CompressedGraphView::reselectAfterReload() {
  const auto& entries = currentEntries();
  const auto count = static_cast<int64_t>(entries.size());
  // A distance of 3 chosen among 10 entries meant index 7; after 20 older entries are added in
  // front, it gives index 27, the same reading. The range check skips a distance of 0 and one that
  // a shortened series no longer reaches.
  if (highLightedChartEntry && highLightedChartEntryXValue >= 1 &&
      highLightedChartEntryXValue <= count)
    highlightEntry(entries[static_cast<size_t>(count - highLightedChartEntryXValue)]);
}

void CompressedGraphView::rebuildAxesAndData() {
  // The order matters: building the x axis can load pages the data needs, the y axis measures the
  // icons of the new data sets, and the selection searches both the series and those sets.
  configureXAxis();
  setChartData();
  configureYAxis();
  reselectAfterReload();
}

void CompressedGraphView::rebuildAtNewest() {
  // The count is read at each call, so the second move uses the positions as they are after the
  // rebuild.
  const auto newest = [this] { chartView->moveViewToX(static_cast<double>(positionCount())); };
  newest();
  // Runs after the first move so that the stored dates are those of the newest window. It also
  // records a selection, which the rebuild below then restores.
  updateVisibleRange(true);
  chartView->clearValues();
  rebuildAxesAndData();
  chartView->notifyDataSetChanged();
  newest();
}

void CompressedGraphView::redrawForVisibleRange() {
  // The x axis is not rebuilt here, so the redraw leaves the scrolled window where the user
  // stopped.
  chartView->clearValues();
  setChartData();
  configureYAxis();
  reselectAfterReload();
}

void CompressedGraphView::handleSingleTap(platform::ui::Point point) {
  const auto value = chartView->valueForTouchPoint(point, platform::charts::AxisDependency::left);
  const auto highlight = chartView->highlightByTouchPoint(point);
  // Without a highlight the selection stays, unlike a tap beside a point, which clears it below.
  if (!highlight)
    return;
  // The distances are in axis units, not pixels. With a point at x 4 and y 120, a tap at 4.5 and
  // 123 selects it; one at 4.7 or at y 125 clears the selection.
  const double dy = value.y - highlight->y;
  if (std::abs(value.x - highlight->x) < 0.6 && dy > -5 && dy < 5) {
    const auto entry = chartView->entryForTouchPoint(point);
    // The entry is looked up by x in the current series, so a tap on a point of another series
    // still selects a reading of this one.
    const auto sharing =
        entriesSharingX(currentEntries(), std::optional<platform::charts::EntryPtr>(entry));
    if (!sharing.empty())
      highlightEntry(sharing.front());
    return;
  }
  // The stored distance is left alone; reselectAfterReload() checks the entry first, so a cleared
  // selection does not return.
  highLightedChartEntry.reset();
  chartView->highlightValue(std::nullopt);
}

void CompressedGraphView::updateVisibleRange(bool highlightLatest) {
  if (!hasModel() || positionCount() == 0) {
    dateLabel->setText("");
    return;
  }
  // With unusable bounds the stored dates and the label keep their values, and the selection is
  // still handled below.
  if (const auto positions = visiblePositions()) {
    const auto [first, last] = visibleDates(positions->first, positions->second);
    storeVisibleDates(first, last);
    dateLabel->configure(first, last, periodType());
  }
  const auto& entries = currentEntries();
  // An existing selection takes precedence over highlightLatest. Selecting it again replaces the
  // held entry with the one from the present series and renews its distance from the end.
  if (highLightedChartEntry) {
    const auto sharing = entriesSharingX(entries, highLightedChartEntry);
    if (!sharing.empty())
      highlightEntry(sharing.front());
  } else if (highlightLatest && !entries.empty()) {
    highlightEntry(entries.back());
  }
}

// --- Paging and scroll position ---

void CompressedGraphView::visibleDatesChanged(const ReadingDate&, const ReadingDate&) {}

void CompressedGraphView::showVisibleDates() {
  // A chart without positions (a period without readings) names no dates: none kept from the
  // period shown before.
  if (!hasModel() || positionCount() == 0) {
    dateLabel->setText("");
    return;
  }
  const auto positions = visiblePositions();
  if (!positions)
    return;
  // Unlike updateVisibleRange(), this neither stores the dates in the view model nor touches the
  // selection.
  const auto [first, last] = visibleDates(positions->first, positions->second);
  visibleDatesChanged(first, last);
  dateLabel->configure(first, last, periodType());
}

void CompressedGraphView::chartTranslated(platform::charts::ChartViewBase&, double, double) {
  handleChartTranslation();
}

void CompressedGraphView::handleChartTranslation() {
  if (!hasModel())
    return;
  // Comes before loadOlderPage() because CompressedGraphOf records the number of positions here,
  // and that number must be the one from before the page is added.
  noteDragged();
  const auto positions = visiblePositions();
  if (positions && positionCount() > 0) {
    const auto [first, last] = visibleDates(positions->first, positions->second);
    storeVisibleDates(first, last);
    visibleDatesChanged(first, last);
    dateLabel->configure(first, last, periodType());
  }
  // loadOlderPage() starts the load itself, so it stands last and runs only when no load is going
  // on and the first position is at most 1. Positions 1, 0 and −1 load a page; 2 does not.
  if (!positions || positions->first > 1 || graphLoading || !loadOlderPage())
    return;
  // Set before the delayed reload so that further drag callbacks in the meantime cannot start a
  // second load.
  graphLoading = true;
  showGraphLoading();
  auto weak = weakAs<CompressedGraphView>();
  // The delay lets this drag callback return before the chart is rebuilt, and the weak pointer
  // drops the reload if the view is gone by then.
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    if (auto self = weak.lock())
      self->reloadAfterPageLoad();
  });
}

void CompressedGraphView::rebuildKeepingPosition() {
  const bool model = hasModel();
  // Must be read before the rebuild. The default is the present count, so a vital whose view model
  // has already grown by now has to override positionsBeforeChange(), or the shift comes out as 0.
  const int64_t before = model ? positionsBeforeChange() : 0;
  double x = chartView->lowestVisibleX();
  rebuildChart();
  if (!model)
    return;
  // Older positions added in front shift the same readings to the right.
  if (!takeDeletionMark())
    x += static_cast<double>(static_cast<int64_t>(positionCount()) - before);
  if (!loadingDataInPagination())
    chartView->moveViewToX(x);
  // The chart may now show other keys (another period, added or removed readings): the label
  // names them at once, not only once a later refresh or drag comes.
  showVisibleDates();
}

void CompressedGraphView::reloadAfterPageLoad() {
  rebuildKeepingPosition();
  if (traits_.emptyStateAfterPageLoad)
    updateNoReadingsView();
  // Cleared only after the rebuild, so that a translation reported while the chart is moved cannot
  // request another page.
  graphLoading = false;
  hideGraphLoading();
}

void CompressedGraphView::showGraphLoading() {
  beginGraphLoading(*this, activityIndicator, loaderColor,
                    traits_.loadingStopsDragging ? chartView.get() : nullptr);
}

void CompressedGraphView::hideGraphLoading() {
  // Must pass the chart under the same trait as showGraphLoading(), so that dragging is restored
  // exactly where it was stopped.
  endGraphLoading(*this, activityIndicator,
                  traits_.loadingStopsDragging ? chartView.get() : nullptr);
}

// --- Deletion and the visible end ---

void CompressedGraphView::markDeletion(int64_t measurementLocalDate) {
  if (!hasModel() || positionCount() == 0)
    return;
  const auto positions = visiblePositions();
  if (!positions)
    return;
  const auto [first, last] = visibleDates(positions->first, positions->second);
  // Has to run while the reading still exists, since it compares with the keys now in view. With
  // the first key at 09:00, a reading from 10:00 sets the mark and the next reload keeps x; one
  // from 08:00, or from exactly 09:00, does not, and x follows the change in count.
  setDeletionMark(localMilliseconds(traits_.deletionAfterLastKey ? last : first) <
                  measurementLocalDate);
}

std::optional<int64_t> CompressedGraphView::visibleEndMillis() const {
  if (!hasModel())
    return std::nullopt;
  // Rounds the upper bound, so a last position more than half reached counts as visible here,
  // though the date label truncates it.
  const auto positions = visiblePositions(true);
  if (!positions)
    return std::nullopt;
  const auto last = visibleDates(positions->first, positions->second).second;
  return localMilliseconds(last) + traits_.periodStep(periodType());
}

// --- Expand and layout ---

void CompressedGraphView::didClickExpandButton() {
  isExpand = !isExpand;
  applyExpandState();
}

void CompressedGraphView::applyExpandState() {
  applyGraphExpandState(*this, *expandButton, isExpand, traits_.expandNotification(),
                        traits_.logTag);
}

void CompressedGraphView::layOutGraph(double phoneHeight,
                                      double tabletHeight,
                                      double legendHeight) {
  View::layoutSubviews();
  const bool landscape = statusBarIsLandscape();
  double height = tabletHeight;
  takeGraphExpandStateFromOrientation(*expandButton, isExpand);
  if (mainScreenIsPhone()) {
    // On a phone turned to landscape the height comes from the screen: a screen 390 high gives
    // 250, whatever phoneHeight says.
    height = landscape ? platform::ui::Screen::main().bounds().height() - 140 : phoneHeight;
  } else if (landscape && superview()) {
    // Without a superview a landscape tablet keeps tabletHeight.
    height = superview()->bounds().height();
  }
  heightConstraint->setConstant(height);
  const platform::ui::Rect bounds = this->bounds();
  dateLabel->setFrame(
      platform::ui::Rect(40, 0, std::max(0.0, bounds.width() - 80), traits_.dateLabelHeight));
  placeExpandButton(*expandButton, bounds);
  // A header of 24 and a legend of 30 put the chart at 54, so a view 300 high leaves it 246.
  const double top = traits_.headerHeight + legendHeight;
  // The chart keeps its lowest visible x when resized.
  const platform::ui::Rect chartFrame(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
  chartView->setFrame(chartFrame);
  noReadingsView->setFrame(chartFrame);
}

void CompressedGraphView::showNoReadings(bool welcome, const char* descriptionKey) {
  noReadingsView->setReadingDate(std::nullopt);
  noReadingsView->updateNoReadingsMessage();
  noReadingsView->setType(NoReadingViewType::noReadings);
  noReadingsView->applyType();
  if (!welcome)
    return;
  noReadingsView->setType(NoReadingViewType::welcome);
  noReadingsView->applyType();
  // The welcome labels are optional, so each is tested, and only after applyType() has put the
  // welcome form in place.
  if (noReadingsView->welcomeTitleLabel)
    noReadingsView->welcomeTitleLabel->setText(localized("def_welcome_no_readings_message"));
  if (noReadingsView->welcomeDescriptionLabel)
    noReadingsView->welcomeDescriptionLabel->setText(localized(descriptionKey));
}

// --- The redraw after scrolling ---

void CompressedGraphView::startRedrawTimer() {
  // Stops a timer that is still running, so repeated refreshes never leave two ticking side by
  // side.
  stopRedrawTimer();
  // Stopping does not reset this flag; that is how didMoveToWindow() knows to start the timer
  // again.
  redrawStarted_ = true;
  auto weak = weakAs<CompressedGraphView>();
  graphReloadingTime =
      platform::Timer::scheduledTimer(refreshInterval, true, [weak](platform::Timer&) {
        if (auto self = weak.lock())
          self->redrawTick();
      });
}

void CompressedGraphView::stopRedrawTimer() {
  if (graphReloadingTime)
    graphReloadingTime->invalidate();
  // Dropping the pointer matters as much as invalidating: didMoveToWindow() takes a null pointer
  // to mean that no timer runs.
  graphReloadingTime.reset();
}

void CompressedGraphView::redrawTick() {
  if (!hasModel()) {
    stopRedrawTimer();
    return;
  }
  // Truncation ignores movement within one position: going from 14.2 to 14.8 does not count as
  // scrolling.
  const int highest = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  // Scrolling from 10 to 14 sets needUpdate at the first tick that sees 14; the next tick, still
  // at 14, redraws once and clears it. While the value keeps changing, no redraw takes place.
  if (highest != highestVisibleX) {
    needUpdate = true;
  } else if (needUpdate) {
    redrawForVisibleRange();
    needUpdate = false;
  }
  highestVisibleX = highest;
}

void CompressedGraphView::didMoveToWindow() {
  View::didMoveToWindow();
  // The redraw only serves a graph on screen; it starts again when the graph is back (after a
  // pushed screen was closed).
  if (!window())
    stopRedrawTimer();
  else if (traits_.redrawsAfterScrolling && redrawStarted_ && !graphReloadingTime)
    startRedrawTimer();
}

}  // namespace vantaline
