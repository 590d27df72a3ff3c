// The extended blood-pressure history screen's controls under and behind its graph: the
// blood-pressure/pulse and goals/average controls with the goal-edit row, the goal band behind the
// chart, the compressed chart kept on the list's rows; and the full-screen graph with the turns of
// the screen that drive it.
#include <cmath>

#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "platform/charts/ChartAxis.h"
#include "platform/charts/LineChartView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/ViewExtensions.h"
#include "ui/WhileAlive.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"
#include "vitals/bloodpressure/history/BloodPressureHistoryViewType.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"

namespace vantaline {

namespace historybpgraphcontrols {

constexpr const char* kScreen = "HISTORY_BP";
// Seconds between a tap and the redraw it causes. The wait gives the main queue a turn to show the
// pressed segment and the loading indicator before the chart work occupies it.
constexpr double kRedrawDelay = 0.2;
// The goal band: EXTENDED margins and offsets, then the COMPRESSED ones by fetch type.
constexpr double kExtendedMargin = 35;
// Margins widen the value range before scaling and so are in the readings' units; offsets are
// added after scaling and are in layout points. The two can't stand in for each other.
constexpr double kExtendedTopOffset = 12;
constexpr double kExtendedBottomOffset = 33;
constexpr double kCompressedBottomMargin = 5;
constexpr double kCompressedTopOffset = 55;
constexpr double kFallbackTop = 80;
// A band may reach this far beyond the container before it counts as not fitting.
constexpr double kOversize = 30 + 10;
// The heights and spaces from here on are written into layout constraints by setGoalControlsHidden
// and setGraphExpanded. A collapsed row gets a constant of 0 as well as being hidden, because
// hiding a view leaves its constraints in force and would keep an empty gap.
constexpr double kSegmentHeight = 30;
constexpr double kSegmentSpace = 20;
constexpr double kPadExpandedSegmentSpace = 30;
constexpr double kHeaderHeight = 60;
constexpr double kHeaderNocturnalHeight = 100;
constexpr double kAfibBannerHeight = 40;
constexpr double kExpandedCompressedBarHeight = 40;
constexpr double kDateFilterRowHeight = 40;

double fallbackBottom(ReadingFetchType type) {
  return type == ReadingFetchType::weekly ? 80 : 70;
}
// Part of the container's height that is left out when the scale is worked out: a weekly graph 400
// high leaves 400 - 90 = 310 for the value range.
double compressedHeightTaken(ReadingFetchType type) {
  return type == ReadingFetchType::yearly ? 55 : type == ReadingFetchType::weekly ? 90 : 80;
}
// Agrees with fallbackBottom except for yearly, where a placed band is measured from 50 and a
// parked one sits at 70.
double compressedBottomOffset(ReadingFetchType type) {
  return type == ReadingFetchType::yearly ? 50 : type == ReadingFetchType::weekly ? 80 : 70;
}

// The graph the holder shows, when it is of that kind.
template <class Graph, class Holder>
std::shared_ptr<Graph> shownGraph(const Holder* holder) {
  // A missing holder, an empty graph slot and a graph of the other kind all give null, so callers
  // use the result both to reach the graph and to test which kind is shown.
  return holder ? std::dynamic_pointer_cast<Graph>(holder->bpGraphView) : nullptr;
}

}  // namespace historybpgraphcontrols

// Looked up again on each call instead of being cached, so a delayed block that asks after the
// graph was swapped gets the current one or null.
std::shared_ptr<HistoryBloodPressureCompressedGraphView>
HistoryBPExtendedViewController::compressedGraph() const {
  return historybpgraphcontrols::shownGraph<HistoryBloodPressureCompressedGraphView>(
      historyBloodPressureExtendedGraphView.get());
}

std::shared_ptr<HistoryBloodPressureExtendedGraphView>
HistoryBPExtendedViewController::extendedGraph() const {
  return historybpgraphcontrols::shownGraph<HistoryBloodPressureExtendedGraphView>(
      historyBloodPressureExtendedGraphView.get());
}

std::shared_ptr<HistoryBloodPressureCompressedViewModel>
HistoryBPExtendedViewController::compressedModel() const {
  // viewModel is held by a more general type; the result is null when the screen runs on another
  // model, and callers skip their compressed-only steps then.
  return std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel);
}

// The answer comes from the flag on the graph itself, which didChangeGoalsAndAverage writes. The
// view type and the kind of graph held must agree; while they differ, or no graph is set, the
// answer is false and updateGoalBand hides the band.
bool HistoryBPExtendedViewController::graphShowsGoals() const {
  const auto type = bloodPressureHistoryViewType();
  if (type == FeatureType::EXTENDED)
    if (auto graph = extendedGraph())
      return graph->showGoalsSelectedByUser;
  if (type == FeatureType::COMPRESSED)
    if (auto graph = compressedGraph())
      return graph->showGoalsSelectedByUser;
  return false;
}

// Unlike the graph lookups this does not test the container, which must already exist when it is
// called.
bool HistoryBPExtendedViewController::graphShowsPulse() const {
  return historyBloodPressureExtendedGraphView->graphViewType() == GraphType::pulse;
}

// Stores the choice on the graph and the model first, then redraws after a short delay. The order
// matters: graphShowsGoals, used for the event name here and by updateGoalBand later, reads the
// flag just stored.
void HistoryBPExtendedViewController::didChangeGoalsAndAverage(CustomSegmentedControl& control) {
  namespace hc = historybpgraphcontrols;
  const bool goals = control.selectedSegmentIndex == 1;
  if (auto graph = extendedGraph())
    graph->showGoalsSelectedByUser = goals;
  else if (auto graph = compressedGraph())
    graph->showGoalsSelectedByUser = goals;
  if (auto model = compressedModel())
    model->changeGoalAverageSegmentToGoal = goals;
  // The names are recorded crosswise to the choice.
  analyticsEvents().trackAction(
      graphShowsGoals() ? "HISTORY_BP_AVERAGE_SEGMENT_ACTION" : "HISTORY_BP_GOAL_SEGMENT_ACTION",
      hc::kScreen);
  // The edit row is visible in one combination, goals chosen and blood pressure shown. The same
  // condition is applied whenever either of the two controls changes.
  editGoalView->setHidden(
      !(goalsAndAverageSegment->selectedSegmentIndex == 1 && !graphShowsPulse()));
  const bool compressed = isCompressed();
  if (compressed)
    if (auto graph = compressedGraph()) {
      // The highlighted entry belongs to the chart about to be replaced, so both the entry and its
      // x value are dropped before the redraw.
      graph->highLightedChartEntry.reset();
      graph->highLightedChartEntryXValue = 0;
      graph->showLoading();
    }
  // The delayed block holds the screen weakly: a screen closed within the 0.2 seconds is not kept
  // alive, and the redraw is dropped.
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  platform::DispatchQueue::main()->asyncAfter(hc::kRedrawDelay, [weak, compressed] {
    auto screen = weak.lock();
    if (!screen)
      return;
    if (!compressed) {
      // The layout was noted at the tap, so the view type is asked again here, and the extended
      // graph is refreshed when it is still the one in use.
      if (bloodPressureHistoryViewType() == FeatureType::EXTENDED)
        screen->refreshGraph(true);
      return;
    }
    // The band is recalculated in the callback, once the scroll position is restored, and not
    // straight after this call. The restore also takes down the loading indicator shown above.
    screen->restoreCompressedGraph(
        true, callWhileAlive(weak, &HistoryBPExtendedViewController::updateGoalBand));
  });
}

// Segment 1 is blood pressure and segment 2 is pulse. An index outside these two records no event
// and leaves the goal controls alone, but still sets the pulse type below.
void HistoryBPExtendedViewController::didChangeBloodPressurePulse(CustomSegmentedControl& control) {
  namespace hc = historybpgraphcontrols;
  const int64_t index = control.selectedSegmentIndex;
  if (index == 2) {
    analyticsEvents().trackAction("HISTORY_BP_PULSE_TAB_SEGMENT_ACTION", hc::kScreen);
    setGoalControlsHidden(true);
  } else if (index == 1) {
    analyticsEvents().trackAction("HISTORY_BP_BLOOD_PRESURE_TAB_SEGMENT_ACTION", hc::kScreen);
    // A phone held sideways keeps the goal controls as they are.
    if (mainScreenIsPad() || !statusBarIsLandscape())
      setGoalControlsHidden(false);
  }
  historyBloodPressureExtendedGraphView->setGraphViewType(index == 1 ? GraphType::bloodPressure
                                                                     : GraphType::pulse);
  // Has to follow setGraphViewType. Going from pulse to blood pressure with goals chosen,
  // setGoalControlsHidden ran while the graph still counted as pulse and hid the edit row; this
  // line shows it again. It also covers the extended graph, for which setGoalControlsHidden does
  // nothing.
  editGoalView->setHidden(
      !(goalsAndAverageSegment->selectedSegmentIndex == 1 && !graphShowsPulse()));
  if (isCompressed())
    if (auto graph = compressedGraph())
      graph->showLoading();
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  platform::DispatchQueue::main()->asyncAfter(hc::kRedrawDelay, [weak] {
    auto screen = weak.lock();
    if (!screen)
      return;
    const auto type = bloodPressureHistoryViewType();
    if (type == FeatureType::EXTENDED) {
      // The extended chart is redrawn before its no-readings view is updated and before it scrolls
      // to the last reading, so that the scroll applies to the new data.
      if (auto graph = screen->extendedGraph()) {
        graph->updateChart();
        graph->updateNoReadingsView();
        graph->moveToLastReading();
      }
      screen->updateGoalBand();
    } else if (type == FeatureType::COMPRESSED) {
      auto graph = screen->compressedGraph();
      if (!graph)
        return;
      // The left edge is read before the reload and put back after it, so switching between
      // pressure and pulse keeps the same dates in view. A chart without a usable scale can report
      // a value that is not finite, and then no move is made.
      const double x = graph->chartView->lowestVisibleX();
      graph->reloadChart();
      graph->chartView->setNeedsDisplay();
      if (std::isfinite(x))
        graph->chartView->moveViewToX(x);
      graph->refreshAverageLabel();
      graph->hideLoading();
      // Comes last because the band depends on the graph type and on the chart state settled
      // above.
      screen->updateGoalBand();
    }
  });
}

// Works on the compressed graph alone, and there only if that graph offers goals; otherwise the
// controls keep their state. The segment's height constraint goes to 0 along with hiding, or back
// to 30, so the rows around it close up.
void HistoryBPExtendedViewController::setGoalControlsHidden(bool hidden) {
  auto graph = compressedGraph();
  if (!graph || !graph->shouldShowGoals())
    return;
  goalsAndAverageSegment->setHidden(hidden);
  editGoalBtn->setHidden(hidden);
  editGoalLabel->setHidden(hidden);
  heightGoalSegmentConstraint->setConstant(hidden ? 0 : historybpgraphcontrols::kSegmentHeight);
  const bool goals = goalsAndAverageSegment->selectedSegmentIndex == 1;
  // Worked out from the chosen segment and the graph type, so showing the controls again does not
  // bring up the edit row while averages are selected.
  editGoalView->setHidden(!goals || graphShowsPulse());
  view()->setNeedsLayout();
}

void HistoryBPExtendedViewController::pressEditBtn() {
  // The pop-up's storyboard ships with the goal pop-up; without it there is nothing to show.
  if (!platform::Bundle::main().pathForResource(goalPopUpStoryboard, "storyboard")) {
    platform::Log::write(platform::LogLevel::Error, "HistoryBPExtendedViewController",
                         "the goal pop-up is not available");
    return;
  }
  auto popUp = platform::ui::Storyboard::named(goalPopUpStoryboard)
                   ->instantiateViewController(goalPopUpIdentifier);
  // The pop-up is presented from the navigation controller, so a screen outside a navigation stack
  // shows nothing.
  auto* navigation = navigationController();
  if (!popUp || !navigation)
    return;
  popUp->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
  navigation->present(popUp, true);
}

// Turns two pressures into the band's top and bottom constraint constants by placing them on the
// chart's value scale. These are the goals when a record can be read, else the averages. The
// result is an estimate that viewDidLayoutSubviews replaces with the chart's own pixel positions
// when it can, which is why each path ends by asking for layout.
void HistoryBPExtendedViewController::updateGoalBand() {
  namespace hc = historybpgraphcontrols;
  const auto type = bloodPressureHistoryViewType();
  const bool compressed = type == FeatureType::COMPRESSED;
  const ReadingFetchType fetch = viewModel->fetchType;
  int64_t sys = 0;
  int64_t dia = 0;
  if (compressed) {
    sys = viewModel->bpSysAverage;
    dia = viewModel->bpDiaAverage;
  } else {
    // The lambda writes to the locals by reference, and they are used straight after, so this
    // relies on the callback running before calculateAverage returns. If it is not called, both
    // stay 0.
    viewModel->calculateAverage(false, [&](int64_t s, int64_t d) {
      sys = s;
      dia = d;
    });
  }
  auto& band = *graphBackgroundView;
  auto& top = *graphBackgroundViewTopConstraint;
  auto& bottom = *graphBackgroundViewBottomConstraint;
  band.setHidden(false);
  // Parks the constraints at fixed constants and hides the band. It runs after the visibility has
  // been set from the graph type, so its hiding wins.
  auto fallBack = [&] {
    bottom.setConstant(hc::fallbackBottom(fetch));
    top.setConstant(hc::kFallbackTop);
    band.setHidden(true);
  };
  if (!graphShowsGoals()) {
    band.setHidden(true);
    // The extended constants are left as they were while averages are shown; the compressed ones
    // return to their parked values.
    if (compressed) {
      bottom.setConstant(hc::fallbackBottom(fetch));
      top.setConstant(hc::kFallbackTop);
    }
    view()->setNeedsLayout();
    return;
  }
  // An unreadable goals record counts as none.
  const auto goals = bpgraph::readBloodPressureGoal();
  // Without goals the averages taken above stay in sys and dia and become the band's edges.
  if (goals) {
    sys = goals->systolic;
    dia = goals->diastolic;
  }
  double marginTop = hc::kExtendedMargin;
  double marginBottom = hc::kExtendedMargin;
  if (compressed) {
    auto graph = compressedGraph();
    // The compressed chart supplies its own top margin. With no graph to ask, the margin is 0.
    marginTop = graph ? graph->maxOffset : 0;
    marginBottom = hc::kCompressedBottomMargin;
  }
  double lo = viewModel->minimumValue(false);
  double hi = viewModel->maximumValue(false);
  // The range from the readings is widened until both goals fit in it: readings from 85 to 115
  // with goals 120/80 give lo = 80 and hi = 120. Readings that already reach past a goal leave
  // that end unchanged.
  if (goals) {
    if (lo > static_cast<double>(goals->diastolic)) {
      lo = static_cast<double>(goals->diastolic);
      // The margin changes sign only when the goal itself pulled the limit to this value, not when
      // a reading did. Comparing a double exactly is fine here because lo was just copied from an
      // integer. The test on hi below works the same way.
      if (compressed && lo == 40)
        marginTop = -marginTop;
    }
    if (hi < static_cast<double>(goals->systolic)) {
      hi = static_cast<double>(goals->systolic);
      if (compressed && hi == 230)
        marginBottom = -marginBottom;
    }
  }
  const double container = historyBloodPressureExtendedGraphView->bounds().height();
  const double height = container - (compressed ? hc::compressedHeightTaken(fetch) : 0);
  const double offsetTop = compressed ? hc::kCompressedTopOffset : hc::kExtendedTopOffset;
  const double offsetBottom =
      compressed ? hc::compressedBottomOffset(fetch) : hc::kExtendedBottomOffset;
  band.setHidden(graphShowsPulse());
  // Worked example, extended: lo 60, hi 180 and goals 120/80 give a span of (180 + 35) - (60 - 35)
  // = 190. In a container 380 high the scale is 2, so the bottom constant is 2 * (80 - 25) + 33 =
  // 143 and the top constant 2 * (215 - 120) + 12 = 202.
  const double span = (hi + marginTop) - (lo - marginBottom);
  double bandBottom = 0;
  double bandTop = 0;
  // Written as a negated comparison so that a span that is not a number is caught too. This must
  // come before the division below.
  if (!(span > 0) || !std::isfinite(span)) {
    // Negated margins can leave no scale at all: the band falls back and is hidden.
    fallBack();
  } else {
    const double scale = height / span;
    bandBottom = scale * (static_cast<double>(dia) - (lo - marginBottom)) + offsetBottom;
    bandTop = scale * ((hi + marginTop) - static_cast<double>(sys)) + offsetTop;
    // The two constants are insets from opposite edges, so their sum measures how much of the
    // container they use up. An extended container that still has height 0 gives a scale of 0 and
    // a sum of 33 + 12 = 45, above the 40 allowed, and falls back.
    if (!std::isfinite(bandTop) || !std::isfinite(bandBottom) ||
        bandTop + bandBottom > container + hc::kOversize) {
      fallBack();
    } else {
      bottom.setConstant(bandBottom);
      top.setConstant(bandTop);
    }
  }
  // Applied last so that it overrides the visibility set from the graph type. A systolic value of
  // 0 means there was neither a goal nor an average to draw.
  if (viewModel->readings.empty() || sys == 0)
    band.setHidden(true);
  view()->setNeedsLayout();
}

// Supplies the chart for both measuring methods below, with null when it is hidden or when there
// is no container to convert its coordinates into.
std::shared_ptr<platform::charts::LineChartView> HistoryBPExtendedViewController::goalBandChart()
    const {
  std::shared_ptr<platform::charts::LineChartView> chart;
  if (auto extended = extendedGraph())
    chart = extended->chartView;
  else if (auto compressed = compressedGraph())
    chart = compressed->chartView;
  if (!chart || chart->isHidden() || !historyBloodPressureExtendedGraphView)
    return nullptr;
  return chart;
}

// Takes the goals from the left axis's label formatter rather than from the stored record, so the
// band matches what the chart is drawing at this moment. An axis with another formatter, such as
// one without goals, gives no edges, and the constraint constants stay in effect.
std::optional<std::pair<double, double>> HistoryBPExtendedViewController::goalBandEdgesFromChart()
    const {
  const auto chart = goalBandChart();
  if (!chart)
    return std::nullopt;
  const auto formatter = chart->leftAxis()->valueFormatter();
  std::optional<std::pair<double, double>> goals;
  if (auto f = std::dynamic_pointer_cast<HistoryBloodPressureExtendedYAxisLabelFormatterForGoals>(
          formatter))
    goals = std::pair{f->systolicGoal, f->diastolicGoal};
  else if (auto c =
               std::dynamic_pointer_cast<HistoryBloodPressureCompressedYAxisLabelFormatterForGoals>(
                   formatter))
    goals = std::pair{c->systolicGoal, c->diastolicGoal};
  const auto content = chart->viewPortHandler()->contentRect();
  // A plot with no height has not been laid out yet, and pixel positions taken from it would be
  // meaningless.
  if (!goals || goals->first <= 0 || !(content.size.height > 0))
    return std::nullopt;
  const auto inContainer = [&](double value) {
    // The x value of 0 is a placeholder, since only the y of the result is used. Converting to the
    // container's coordinates takes in any offset of the chart inside its graph view.
    const double y = chart->pixelForValues(0, value, platform::charts::AxisDependency::left).y;
    return chart
        ->convertPointTo(platform::ui::Point(0, y), historyBloodPressureExtendedGraphView.get())
        .y;
  };
  const double top = inContainer(goals->first);
  const double bottom = inContainer(goals->second);
  // Coordinates grow downwards, so the systolic edge must have the smaller y: 120 at y = 100 and
  // 80 at y = 180 are accepted as {100, 180}. Equal or reversed goals give no edges.
  if (!std::isfinite(top) || !std::isfinite(bottom) || !(bottom > top))
    return std::nullopt;
  return std::pair{top, bottom};
}

// The horizontal counterpart of goalBandEdgesFromChart. It needs no goals, so the band can get its
// width from the plot even while its height still comes from the constraints.
std::optional<std::pair<double, double>> HistoryBPExtendedViewController::goalBandSidesFromChart()
    const {
  const auto chart = goalBandChart();
  if (!chart)
    return std::nullopt;
  const auto content = chart->viewPortHandler()->contentRect();
  if (!(content.width() > 0))
    return std::nullopt;
  const auto inContainer = [&](double x) {
    return chart
        ->convertPointTo(platform::ui::Point(x, content.minY()),
                         historyBloodPressureExtendedGraphView.get())
        .x;
  };
  const double left = inContainer(content.minX());
  const double right = inContainer(content.maxX());
  if (!std::isfinite(left) || !std::isfinite(right) || !(right > left))
    return std::nullopt;
  return std::pair{left, right};
}

void HistoryBPExtendedViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  // The band spans the goal lines the chart draws, across the plot where its grid lines run
  // (not behind the axis labels beside it): the chart's scale and plot are only known once it
  // is laid out, so the band's constants place it until then.
  if (!graphBackgroundView || graphBackgroundView->isHidden())
    return;
  // The host sizes its graph in its own layout, which runs after this one: sized first, the
  // chart's scale is that of the frame it is drawn in.
  historyBloodPressureExtendedGraphView->layoutIfNeeded();
  // Both frames are taken in the coordinates of a common parent, which is why the container's
  // origin is added to the measured sides and edges. Edges of 100 and 180 in a container starting
  // at y = 50 give a band from y = 150 with a height of 80.
  const auto container = historyBloodPressureExtendedGraphView->frame();
  auto band = graphBackgroundView->frame();
  if (const auto sides = goalBandSidesFromChart()) {
    band.origin.x = container.minX() + sides->first;
    band.size.width = sides->second - sides->first;
  }
  if (const auto edges = goalBandEdgesFromChart()) {
    band.origin.y = container.minY() + edges->first;
    band.size.height = edges->second - edges->first;
  }
  // The frame set here lasts until constraint layout runs again, and that pass ends in this
  // method, which measures afresh.
  graphBackgroundView->setFrame(band);
}

// Scrolls the compressed chart to the date of the first reading visible in the list. Returning
// early on an empty list is what makes row 0 a valid fallback below.
void HistoryBPExtendedViewController::syncGraphToVisibleRows() {
  auto model = compressedModel();
  auto graph = compressedGraph();
  if (!model || !graph || model->historyBPReadings.empty())
    return;
  int row = 0;
  const auto visible = readingsTableView->indexPathsForVisibleRows();
  if (!visible.empty())
    row = visible.front().row;
  // The table may still report rows from before the model changed: a visible row 7 with 5 readings
  // left falls back to row 0.
  if (row < 0 || static_cast<size_t>(row) >= model->historyBPReadings.size())
    row = 0;
  const auto& reading = model->historyBPReadings[static_cast<size_t>(row)];
  // The chart's x axis counts positions in the data source, so the reading's local date is
  // translated into such an index first.
  const auto x = model->dataSourceIndex(reading.measurementLocalDate());
  graph->chartView->moveViewToX(static_cast<double>(x));
  graph->updateVisibleRange(model->showLatestData);
}

// The view type is noted now and used after the delay. The completion is not guaranteed: it is
// dropped when the screen is gone, when the type is neither of the two, or when no compressed
// graph is shown to restore.
void HistoryBPExtendedViewController::redrawGraphAfterDelay(std::function<void()> completion) {
  namespace hc = historybpgraphcontrols;
  const auto type = bloodPressureHistoryViewType();
  if (type == FeatureType::COMPRESSED)
    if (auto graph = compressedGraph())
      graph->showLoading();
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  platform::DispatchQueue::main()->asyncAfter(hc::kRedrawDelay, [weak, type, completion] {
    auto screen = weak.lock();
    if (!screen)
      return;
    if (type == FeatureType::COMPRESSED) {
      screen->restoreCompressedGraph(false, completion);
    } else if (type == FeatureType::EXTENDED) {
      if (auto graph = screen->extendedGraph()) {
        graph->updateChart();
        graph->updateNoReadingsView();
      }
      if (completion)
        completion();
    }
  });
}

// Shared last step of the compressed redraws. It returns without calling `then` when no compressed
// graph is shown; otherwise `then` runs from the restore callback, even if the graph has gone by
// that time.
void HistoryBPExtendedViewController::restoreCompressedGraph(bool refreshChart,
                                                             std::function<void()> then) {
  auto graph = compressedGraph();
  if (!graph)
    return;
  // Set before the restore, so the old and the current count are equal while the scroll position
  // is being worked out.
  if (auto model = compressedModel())
    model->oldDataSourceCount = static_cast<int64_t>(model->dataSourceArray.size());
  // The callback is handed to the graph itself, so a strong pointer in it could make the graph
  // keep itself alive.
  std::weak_ptr<HistoryBloodPressureCompressedGraphView> weakGraph = graph;
  graph->restoreScrollPosition(historyBloodPressureExtendedGraphView,
                               [weakGraph, refreshChart, then = std::move(then)] {
                                 if (auto drawn = weakGraph.lock()) {
                                   drawn->hideLoading();
                                   if (refreshChart)
                                     drawn->scheduleChartRefresh();
                                 }
                                 if (then)
                                   then();
                               });
}

// --- full screen and rotation ---

void HistoryBPExtendedViewController::setGraphExpanded(bool expanded) {
  namespace hc = historybpgraphcontrols;
  // Must be read before isGraphFullScreen is overwritten below; the collapsed branch uses it to
  // tell a real return from full screen from a repeated call.
  const bool wasExpanded = isGraphFullScreen;
  shouldHideStatusBar = expanded;
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(expanded, false);
  isGraphFullScreen = expanded;
  auto& container = *historyBloodPressureExtendedGraphView;
  const bool compressed = isCompressed();
  auto& bar = *customDateSelectionView;
  auto& barHeight = *customDatePickerViewHeightConstraint;
  const double expandedSpace = mainScreenIsPad() ? hc::kPadExpandedSegmentSpace : 0;
  if (!expanded) {
    container.setIsExpand(false);
    bloodPressureHeaderView->setHidden(false);
    bloodPressureHeaderViewHeightConstraint->setConstant(hc::kHeaderHeight);
    graphTypeSegmentControlBottomConstraint->setConstant(hc::kSegmentSpace);
    if (compressed) {
      graphViewBottomConstraint->setConstant(0);
      // The header grows from 60 to 100 when the model has a nocturnal reading, overriding the
      // constant set a few lines earlier.
      if (auto model = compressedModel(); model && model->hasNocturnalReading)
        bloodPressureHeaderViewHeightConstraint->setConstant(hc::kHeaderNocturnalHeight);
      // On the list side the date bar is hidden and its height is 0; on the chart side it gets its
      // normal height back.
      const bool list = isListSideShown();
      bar.setHidden(list);
      barHeight.setConstant(list ? 0 : customDateSelectionViewHeight);
    } else {
      // The expanded layout hid the bar; the chart side it returns to shows it.
      if (wasExpanded)
        bar.setHidden(false);
      barHeight.setConstant(heightValue);
    }
    bar.dateFilterStackViewHeightConstraint->setConstant(hc::kDateFilterRowHeight);
    bar.dateFilterStackView->setHidden(false);
    afibDetectionViewHeight->setConstant(showAfibBannerView ? hc::kAfibBannerHeight : 0);
  } else {
    container.setIsExpand(true);
    bloodPressureHeaderView->setHidden(true);
    bloodPressureHeaderViewHeightConstraint->setConstant(0);
    graphTypeSegmentControlBottomConstraint->setConstant(expandedSpace);
    bar.dateFilterStackViewHeightConstraint->setConstant(0);
    bar.setHidden(false);
    // A compressed graph over a limited period keeps a 40-point bar in full screen, with the date
    // filter row inside it hidden. The other cases give up the bar and use its space.
    if (compressed && viewModel->fetchType != ReadingFetchType::all) {
      barHeight.setConstant(hc::kExpandedCompressedBarHeight);
    } else {
      barHeight.setConstant(0);
      bar.setHidden(true);
      double inset = 0;
      if (auto window = platform::ui::Application::shared().keyWindow())
        inset = window->safeAreaInsets().bottom;
      // A negative constant pushes the graph's lower edge past the safe area: a bottom inset of 34
      // gives -34. Without a key window the inset counts as 0.
      graphViewBottomConstraint->setConstant(-inset);
      graphTypeSegmentControlBottomConstraint->setConstant(expandedSpace);
    }
    bar.dateFilterStackView->setHidden(true);
    afibDetectionViewHeight->setConstant(0);
  }
  // Derived from the height set in either branch, so the banner's visibility and its height can't
  // disagree.
  afibDetectionView->setHidden(afibDetectionViewHeight->constant() == 0);
  bar.setNeedsLayout();
  view()->setNeedsLayout();
  // Pulse hides the goal controls in any layout. For blood pressure they are hidden in full screen
  // and when there are no readings to compare with a goal.
  setGoalControlsHidden(graphShowsPulse() ? true : (expanded || viewModel->readings.empty()));
  // updateGoalBand measures the container's height, which the new constraints change only once
  // layout has run, so it is called after a delay.
  platform::DispatchQueue::main()->asyncAfter(
      hc::kRedrawDelay,
      callWhileAlive(sharedOf(*this), &HistoryBPExtendedViewController::updateGoalBand));
}

// An empty result means the notification asks nothing of this screen, and the layout stays as it
// is.
void HistoryBPExtendedViewController::expandView(const platform::Notification& notification) {
  if (auto expand =
          graphExpandRequest(notification, "HISTORY_BP_", historybpgraphcontrols::kScreen))
    setGraphExpanded(*expand);
}

// The new size is not used. A tablet reapplies its current expansion because turning it does not
// change the mode, while on a phone landscape means full screen and portrait means collapsed.
void HistoryBPExtendedViewController::viewWillTransitionToSize(platform::ui::Size) {
  if (mainScreenIsPad()) {
    setGraphExpanded(historyBloodPressureExtendedGraphView->isExpand());
  } else {
    auto scene = platform::ui::WindowScene::firstConnected();
    if (!scene)
      return;
    // The interface turns only with the screen: the list side keeps portrait.
    if (scene->keyWindow() && shouldAutorotate())
      setGraphExpanded(isLandscapeOrientation(scene->interfaceOrientation()));
  }
  // A row left open by a swipe is closed, since its layout was made for the old width. The weak
  // pointer covers a cell that has been released since.
  if (auto cell = swipedCell.lock())
    cell->hideSwipe();
}

}  // namespace vantaline
