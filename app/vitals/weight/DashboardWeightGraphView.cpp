/*
 * Draws weight or body-composition readings as a line chart with a value bubble on the highlighted
 * points, a goal line, legends and an expand button. create builds the view and then runs
 * setupGraph; after that, refresh carries each change of data through the chart. It feeds the
 * chart from a filtered copy of the view model, chooses between chart and empty state, scrolls to
 * the newest reading, then adds goal lines and a new marker. That order matters: the goal's guide
 * lines are computed from the axis range that the data step has set. The look from featureType and
 * the kind of graph steer nearly every choice, and taps, paging and expansion go out through the
 * weakly held delegate.
 */
#include "vitals/weight/DashboardWeightGraphView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowScene.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"
#include "vitals/weight/WeightGraphAxisFormatters.h"
#include "vitals/weight/WeightHistoryViewType.h"

namespace vantaline {

namespace dashboardweightgraph {

using platform::charts::Highlight;
using platform::ui::Rect;

// Besides being the side of the expand buttons, this is the height of the strip above the chart:
// the constructor and layoutSubviews both start the chart this far down.
constexpr double kButtonSize = 24;
// The box around a highlighted point a tap must hit: the marker's top inset below the value,
// its width and its height with that inset.
constexpr double kTapInset = 2.5;
constexpr double kTapWidth = 40;
constexpr double kTapHeight = 28.5;
// A phone in landscape: the graph takes the screen less the bars' room.
constexpr double kLandscapeMargin = 110;
// The chart's usual room between the y axis' texts and what the plot draws.
constexpr double kAxisTextRoom = 5;

platform::graphics::Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

// The two localized texts are joined with nothing between them, so a pause or space has to come
// from the texts themselves.
std::string expandLabel() {
  return localized("def_expand_button_accessibility_label") + localized("def_button");
}

std::string collapseLabel() {
  return localized("def_collapse_button_accessibility_label") + localized("def_button");
}

// Read when the empty state is shown, where it picks between two wordings of the welcome
// description.
bool isNorthAmericaSelected() {
  return UserProfileManager::isNorthAmericaCountry(
      RegionSettingsManager::shared().selectedCountry());
}

}  // namespace dashboardweightgraph
using namespace dashboardweightgraph;

// ---- markers ----

ExtendedWeightGraphToolTipView::ExtendedWeightGraphToolTipView() : ViewMarker(Rect(0, 0, 74, 75)) {
  markerlabel = std::make_shared<platform::ui::Label>(bounds());
  markerlabel->setNumberOfLines(0);
  markerlabel->setTextAlignment(platform::ui::TextAlignment::center);
  addSubview(markerlabel);
  // Centres the bubble over its point with a gap of 10 below it: for 74 by 75 the offset is (-37,
  // -85). offsetForDrawing replaces this with one for the line being drawn.
  markerOffset = {-frame().size.width / 2, -(frame().size.height + 10)};
}

std::shared_ptr<ExtendedWeightGraphToolTipView> ExtendedWeightGraphToolTipView::create() {
  return std::make_shared<ExtendedWeightGraphToolTipView>();
}

// The text comes ready-made with the chart entry, plain or attributed; an entry with neither
// leaves the label as it was. The index kept at the end tells offsetForDrawing which line the
// point is on, so this has to run before it for the same point.
void ExtendedWeightGraphToolTipView::refreshContent(const platform::charts::EntryPtr& entry,
                                                    const Highlight& highlight) {
  if (entry) {
    if (const std::string* text = entry->dataText())
      markerlabel->setText(*text);
    else if (const auto* attributed = entry->dataAttributedText())
      markerlabel->setAttributedText(*attributed);
  }
  dataSetIndex = highlight.dataSetIndex;
}

// Sizes and places the bubble anew for each point, since one marker object serves both lines. On
// the body-composition graph the bubbles of the upper line go above their points and those of the
// other line below, which keeps the two apart where the lines share a reading.
platform::graphics::Point ExtendedWeightGraphToolTipView::offsetForDrawing(
    platform::graphics::Point point) {
  double width = 74, height = 75;
  bool above = true;
  if (graphType == WeightGraphViewType::otherBodyCompositions) {
    // Relies on updateGraphData putting body fat first and skeletal muscle second; changing the
    // order there without changing it here would swap the bubbles' directions.
    const auto line =
        dataSetIndex == 0 ? WeightDataSetType::bodyFat : WeightDataSetType::skeletalMuscle;
    above = line == upperDirectionDataSet;
    width = above ? 70 : 58;
    height = above ? 90 : 40;
  }
  const auto origin = frame().origin;
  setFrame(Rect(origin.x, origin.y, width, height));
  markerlabel->setFrame(bounds());
  layoutIfNeeded();
  // On the body-composition graph the upper line gets (-35, -100) from a 70 by 90 bubble, and the
  // lower one (-29, 10) from a 58 by 40 bubble, which hangs 10 under its point.
  markerOffset = {-width / 2, above ? -(frame().size.height + 10) : 10};
  return ViewMarker::offsetForDrawing(point);
}

// Gives no text for NaN or infinity. Whole values take the shared whole-number form, and the rest
// the shortest decimal that reads back as the same double, so 23.4 becomes "23.4%" without
// trailing zeros.
std::optional<std::string> BodyCompositionToolTipView::percentText(double value) {
  if (!std::isfinite(value))
    return std::nullopt;
  if (value == std::trunc(value)) {
    const auto whole = GraphToolTipBase::wholeValueText(value);
    return whole ? std::optional<std::string>(*whole + "%") : std::nullopt;
  }
  // The shortest form of a finite double fits well within 64 characters, so the conversion cannot
  // run out of room and its end pointer can be used without checking the error code.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr) + "%";
}

// Keeps the line's index and the entry's x next to the label, because placementFor needs both at
// drawing time: the index to leave out the point's own circle, the x to find the other lines'
// points at the same reading.
void BodyCompositionToolTipView::refreshContent(const platform::charts::EntryPtr& entry,
                                                const Highlight& highlight) {
  setLabel(entry ? percentText(entry->y) : std::nullopt);
  dataSetIndex_ = highlight.dataSetIndex;
  entryX_ = entry ? entry->x : 0;
}

// Gives the text box alone, without its arrow, although markerSize counts the arrow in its height.
// Say the marker is 40 by 36 with an arrow 11 high: the box is 25 high and the gap 16, so around a
// point at y 100 the box above spans 59 to 84 and the one below 116 to 141. Either way 5 stay free
// between the arrow's tip and the point.
Rect BodyCompositionToolTipView::boxFor(platform::graphics::Point point,
                                        Placement placement) const {
  const double w = markerSize.width;
  const double h = markerSize.height - arrowSize.height;
  const double gap = 5 + arrowSize.height;
  // Over or under its point a box keeps clear of the left axis' labels as the drawn bubble does,
  // its arrow still at the point.
  const double shiftedX = bubbleFor(point).minX();
  switch (placement) {
    case Placement::above:
      return Rect(shiftedX, point.y - 5 - markerSize.height, w, h);
    case Placement::below:
      return Rect(shiftedX, point.y + gap, w, h);
    case Placement::right:
      return Rect(point.x + gap, point.y - h / 2, w, h);
    case Placement::left:
      return Rect(point.x - gap - w, point.y - h / 2, w, h);
  }
  return Rect();
}

// Tries above, below, right and left in that order and takes the first place that lies inside the
// free area and covers neither another line's circle nor a stretch of a line. When none qualifies,
// or the chart has no data, the answer is above, so a bubble is still drawn on a crowded chart.
BodyCompositionToolTipView::Placement BodyCompositionToolTipView::placementFor(
    platform::graphics::Point point) const {
  auto chart = chartView();
  if (!chart || !chart->data())
    return Placement::above;
  // The circles of the other lines' points at this reading, and the straight pieces every line
  // draws between its points, in the chart's coordinates.
  std::vector<Rect> others;
  std::vector<std::pair<platform::graphics::Point, platform::graphics::Point>> pieces;
  const auto& sets = chart->data()->dataSets();
  for (size_t i = 0; i < sets.size(); ++i) {
    if (!sets[i])
      continue;
    const size_t count = sets[i]->entryCount();
    // Starts at the second entry to pair each point with the one before it; a set of one entry has
    // no pieces. This runs before the point's own set is skipped below, so a bubble also avoids
    // covering the curve it belongs to.
    for (size_t k = 1; k < count; ++k) {
      const auto from = sets[i]->entryForIndex(k - 1);
      const auto to = sets[i]->entryForIndex(k);
      if (from && to)
        pieces.emplace_back(chart->pixelForValues(from->x, from->y, sets[i]->axisDependency),
                            chart->pixelForValues(to->x, to->y, sets[i]->axisDependency));
    }
    if (static_cast<int>(i) == dataSetIndex_)
      continue;
    const auto* line = dynamic_cast<const platform::charts::LineDataSet*>(sets[i].get());
    // A set that is not a line set counts as having circles of radius 0.
    const double r = line ? line->circleRadius : 0;
    for (const auto& entry : sets[i]->entriesForXValue(entryX_)) {
      const auto p = chart->pixelForValues(entry->x, entry->y, sets[i]->axisDependency);
      others.push_back(Rect(p.x - r, p.y - r, 2 * r, 2 * r));
    }
  }
  // Each box with what stands between it and the point (its arrow).
  auto withArrow = [&](Placement placement) {
    // Stretches the box up to the point itself, so the strip the arrow crosses is checked along
    // with the text.
    const Rect box = boxFor(point, placement);
    switch (placement) {
      case Placement::above:
        return Rect(box.minX(), box.minY(), box.width(), point.y - box.minY());
      case Placement::below:
        return Rect(box.minX(), point.y, box.width(), box.maxY() - point.y);
      case Placement::right:
        return Rect(point.x, box.minY(), box.maxX() - point.x, box.height());
      case Placement::left:
        return Rect(box.minX(), box.minY(), point.x - box.minX(), box.height());
    }
    return box;
  };
  const Rect content = chart->viewPortHandler()->contentRect();
  const double labelsTop = content.maxY() + chart->xAxis()->yOffset;
  // Clear of the value labels on the left and of the date labels below.
  const Rect area(content.minX(), 0, chart->bounds().width() - content.minX(), labelsTop);
  // The circles are tested against the box with its arrow, the line pieces against the text box
  // only. The point's own line runs through the point, where the stretched box ends, so testing
  // the pieces against that box would count the bubble's own line as an obstacle.
  auto clear = [&](Placement placement) {
    const Rect box = withArrow(placement);
    const Rect text = boxFor(point, placement);
    return std::none_of(others.begin(), others.end(),
                        [&](const Rect& circle) { return !box.intersection(circle).isEmpty(); }) &&
           std::none_of(pieces.begin(), pieces.end(), [&](const auto& piece) {
             return platform::graphics::segmentInRect(piece.first, piece.second, text).meets;
           });
  };
  // The area starts at the top of the chart view, not of the plot, so a bubble may rise into the
  // room above the plot; it may not reach the value labels on the left or the date labels below.
  auto fits = [&](Placement placement) {
    const Rect box = boxFor(point, placement);
    return box.minX() >= area.minX() && box.maxX() <= area.maxX() && box.minY() >= area.minY() &&
           box.maxY() <= area.maxY();
  };
  if (fits(Placement::above) && clear(Placement::above))
    return Placement::above;
  for (const auto placement : {Placement::below, Placement::right, Placement::left})
    if (fits(placement) && clear(placement))
      return placement;
  return Placement::above;
}

// The base class draws the bubble above its point and also handles a marker without text. The
// other three placements are drawn here, with the box from boxFor, so that what is painted is the
// box that placementFor checked.
void BodyCompositionToolTipView::draw(platform::graphics::GraphicsContext& context,
                                      platform::graphics::Point point) {
  const Placement placement = label ? placementFor(point) : Placement::above;
  if (placement == Placement::above) {
    GraphToolTipBase::draw(context, point);
    return;
  }
  const double half = arrowSize.width / 2;
  const Rect box = boxFor(point, placement);
  context.saveGState();
  context.setFillColor(color);
  context.fill(platform::graphics::Path::roundedRect(box, 3));
  platform::graphics::Path arrow;
  switch (placement) {
    case Placement::below:
      // The arrow's foot is held within the box, since the box may have been moved sideways to
      // clear the axis labels while the tip stays at the point. With the box starting at 50, a
      // point at 52 and a half width of 7, the foot runs from 50 to 59 instead of from 45.
      arrow.moveTo({std::max(box.minX(), point.x - half), box.minY()});
      arrow.lineTo({point.x, point.y + 5});
      arrow.lineTo({std::min(box.maxX(), point.x + half), box.minY()});
      break;
    case Placement::right:
      arrow.moveTo({box.minX(), point.y - half});
      arrow.lineTo({point.x + 5, point.y});
      arrow.lineTo({box.minX(), point.y + half});
      break;
    // Only the left placement can arrive here: above has already returned, and the other two have
    // their own cases.
    default:
      arrow.moveTo({box.maxX(), point.y - half});
      arrow.lineTo({point.x - 5, point.y});
      arrow.lineTo({box.maxX(), point.y + half});
      break;
  }
  arrow.closePath();
  context.fill(arrow);
  platform::graphics::ParagraphStyle centred;
  centred.alignment = platform::graphics::TextAlignment::center;
  context.drawText(platform::graphics::AttributedString(*label, drawAttributes(), centred),
                   Rect(box.minX(), box.minY() + insets.top, box.width(),
                        markerSize.height - insets.top - insets.bottom));
  context.restoreGState();
}

// ---- graph ----

std::shared_ptr<DashboardWeightGraphView> DashboardWeightGraphView::create(Rect frame) {
  auto view = std::make_shared<DashboardWeightGraphView>(frame);
  // Has to follow construction: setupGraph hands out weak references to the view, and these can
  // only be made once a shared pointer owns it. A view built directly with the constructor has no
  // button actions or tap handling until setupGraph is called.
  view->setupGraph();
  return view;
}

// Builds two pairs of legends: the pair inside extendedLegendsView serves the looks other than
// STANDARD, the loose pair serves STANDARD, and updateLegendVisibility decides which one shows.
// The frames given here are provisional, as layoutSubviews sets those of the chart, the loose
// legends and the expand buttons again.
DashboardWeightGraphView::DashboardWeightGraphView(Rect frame) : View(frame) {
  const Rect b = bounds();
  extendedLegendsView = std::make_shared<platform::ui::View>(Rect(0, 0, b.width(), 0));
  bodyFatButton = std::make_shared<platform::ui::Button>(Rect(15, 0, 140, legendRowHeight));
  skeletalMuscleButton = std::make_shared<platform::ui::Button>(Rect(170, 0, 180, legendRowHeight));
  extendedLegendsView->addSubview(bodyFatButton);
  extendedLegendsView->addSubview(skeletalMuscleButton);
  bodyFatLegendButton = std::make_shared<platform::ui::Button>(Rect(15, 0, 140, kButtonSize));
  skeletalLegendButton = std::make_shared<platform::ui::Button>(Rect(170, 0, 180, kButtonSize));
  // Both legends name what each curve is; a finger on them changes nothing, so they take no
  // touches (a button that highlights and does nothing reads as broken).
  for (auto* legend : {bodyFatButton.get(), skeletalMuscleButton.get(), bodyFatLegendButton.get(),
                       skeletalLegendButton.get()})
    legend->setUserInteractionEnabled(false);
  // The maximum keeps the height from going negative in a view lower than the strip: a height of
  // 10 gives a chart of height 0, not -14.
  chartView = std::make_shared<platform::charts::LineChartView>(
      Rect(0, kButtonSize, b.width(), std::max(0.0, b.height() - kButtonSize)));
  noReadingsView = NoReadingsView::create(chartView->frame());
  noReadingsView->setHidden(true);
  expandButton =
      std::make_shared<platform::ui::Button>(Rect(b.width() - 34, 0, kButtonSize, kButtonSize));
  expandButtonOnLeft =
      std::make_shared<platform::ui::Button>(Rect(10, 0, kButtonSize, kButtonSize));
  // Selected (the graph full screen), a button offers the way back.
  for (auto* button : {expandButton.get(), expandButtonOnLeft.get()}) {
    button->setImage(platform::ui::imageNamed("HistoryExpand"));
    button->setImage(platform::ui::imageNamed("HistoryCollapse"),
                     platform::ui::ControlState::selected);
  }
  expandButtonOnLeft->setHidden(true);
  extendedLegendsView->setHidden(true);
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           chartView, noReadingsView, extendedLegendsView, bodyFatLegendButton,
           skeletalLegendButton, expandButton, expandButtonOnLeft})
    addSubview(view);
}

void DashboardWeightGraphView::setupGraph() {
  const bool rtl = themedviews::appearanceIsRightToLeft();
  auto fill = [](platform::ui::Button& button, const char* key, const char* color) {
    button.setTitle(capitalizedWords(localized(key)));
    button.setTitleColor(hex(color));
    button.titleLabel()->setNumberOfLines(0);
    button.titleLabel()->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
  };
  const char* fatKey = "def_body_fat";
  const char* muscleKey = "muscle_fat_dashboard_skeletal_muscle_label";
  // For right-to-left text the two buttons swap title and colour and keep their places, because
  // layoutSubviews does not mirror this pair as it does the loose legends. updateGraphData sets
  // the titles again with the same swap, so both places have to agree.
  fill(*bodyFatButton, rtl ? muscleKey : fatKey,
       rtl ? skeletalMuscleLegendColor : bodyFatLegendColor);
  fill(*skeletalMuscleButton, rtl ? fatKey : muscleKey,
       rtl ? bodyFatLegendColor : skeletalMuscleLegendColor);
  // The buttons belong to this view, so an action holding it strongly would form a cycle and keep
  // it alive.
  auto weak = weakOf(*this);
  for (auto* button : {expandButton.get(), expandButtonOnLeft.get()})
    onButtonTap(*button, weak, &DashboardWeightGraphView::didClickExpandButton);
  chartView->clearValues();
  configureChart();
  configureMarker();
  setExpandLabels(false);
}

FeatureType DashboardWeightGraphView::featureType() const {
  return weightHistoryViewType();
}

// The look is asked for anew each time and may differ from the one the chart was set up with. The
// delegate and the grid background depend on it, so they are set again when it has changed and
// left alone otherwise.
void DashboardWeightGraphView::configureChartForLook() {
  if (chartLook_ != featureType())
    configureChart();
}

// May run more than once in the view's life, so everything here either overwrites a setting or,
// like the tap recognizer at the end, is guarded against being added twice.
void DashboardWeightGraphView::configureChart() {
  auto& chart = *chartView;
  const FeatureType look = featureType();
  chartLook_ = look;
  const bool standard = look == FeatureType::STANDARD;
  auto weak = weakOf(*this);
  // Only the EXTENDED and COMPRESSED looks follow the chart's scrolling.
  chart.setDelegate(standard ? std::weak_ptr<platform::charts::ChartViewDelegate>()
                             : std::weak_ptr<platform::charts::ChartViewDelegate>(weak.lock()));
  chart.drawGridBackgroundEnabled = !standard;
  chart.setBackgroundColor(platform::graphics::Color::whiteColor());
  chart.gridBackgroundColor = platform::graphics::Color::whiteColor();
  chart.drawBordersEnabled = false;
  chart.chartDescription.enabled = false;
  chart.legend().enabled = false;
  chart.dragEnabled = true;
  chart.zoom(1, 1, chart.frame().origin.x, chart.frame().origin.y);
  chart.pinchZoomEnabled = false;
  chart.doubleTapToZoomEnabled = false;
  chart.setScaleEnabled(false);
  // The chart's own highlighting stays off because the highlights are what keeps the bubbles on
  // show: a tap or drag handled by the chart would replace the set given in updateGraphData. Taps
  // go through the recognizer below instead.
  chart.highlightPerTapEnabled = false;
  chart.highlightPerDragEnabled = false;
  // Without this return, each change of look would add another recognizer and a single tap would
  // be reported several times.
  if (tapRecognizer_)
    return;
  // The location is taken in the chart's coordinates, not this view's, since singleTapOnGraph
  // passes it straight to the chart's lookups. The weak capture avoids a cycle through the
  // recognizer, which this view keeps.
  tapRecognizer_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
          self->singleTapOnGraph(recognizer.locationInView(self->chartView.get()));
      });
  chart.addGestureRecognizer(tapRecognizer_);
}

// Builds a new marker each time, as its type depends on the look and the kind of graph, and its
// directions on the current readings. refresh therefore calls it after every change of data.
void DashboardWeightGraphView::configureMarker() {
  std::shared_ptr<platform::charts::ChartMarker> marker;
  if (featureType() == FeatureType::STANDARD) {
    const platform::ui::EdgeInsets insets{kTapInset, 0, 0, 0};
    std::shared_ptr<GraphToolTipBase> tip;
    if (isBodyComposition())
      tip = std::make_shared<BodyCompositionToolTipView>(hex("#0A1F44"), fontNamed("Lato-Bold", 11),
                                                         platform::graphics::Color::whiteColor(),
                                                         insets);
    else
      tip = std::make_shared<GraphToolTipBase>(hex("#0A1F44"), fontNamed("Lato-Bold", 11),
                                               platform::graphics::Color::whiteColor(), insets);
    tip->minimumSize = {40, 25};
    marker = tip;
  } else {
    auto tip = ExtendedWeightGraphToolTipView::create();
    // Names the line whose bubbles go above their points: the one maximumValue reports for body
    // composition, or skeletal muscle while there is no view model.
    tip->upperDirectionDataSet =
        viewModel ? viewModel->maximumValue(true).first : WeightDataSetType::skeletalMuscle;
    tip->graphType = graphViewType;
    marker = tip;
  }
  // The body-composition bubble looks up the chart's lines and axes through this reference;
  // without it, it would settle for the place above its point.
  marker->setChartView(chartView);
  chartView->setMarker(marker);
}

// The filter works on a copy, so the shared view model keeps its full list for the weight graph.
// For body composition a reading stays if either percentage is above 0: fat 0 with muscle 35 is
// kept, 0 with 0 is dropped. Returns null without a view model, which the callers rule out first.
std::shared_ptr<WeightGraphViewModel> DashboardWeightGraphView::workingCopy() const {
  if (!viewModel)
    return nullptr;
  auto copy = std::make_shared<WeightGraphViewModel>(*viewModel);
  if (isBodyComposition()) {
    std::vector<Weight> kept;
    for (const auto& reading : copy->readings)
      if (reading.bodyFatPercentage() > 0 || reading.skeletalMusclePercentage() > 0)
        kept.push_back(reading);
    copy->readings = std::move(kept);
  }
  // Comes after the filtering, on the copy; updateEmptyState reads the latest reading from here to
  // tell an empty period from having no readings.
  copy->loadLatestReading();
  return copy;
}

// Turns one kind of reading into a styled line. The chart's own value texts and the fill are made
// transparent and the highlight cross lines are switched off, which leaves the marker as the one
// thing that shows a point's value.
std::shared_ptr<platform::charts::LineDataSet> DashboardWeightGraphView::dataSet(
    const WeightGraphViewModel& copy,
    WeightDataSetType set) const {
  auto data = std::make_shared<platform::charts::LineDataSet>(
      copy.chartDataEntries(set, featureType()), "");
  data->axisDependency = platform::charts::AxisDependency::left;
  data->drawCirclesEnabled = true;
  data->drawCircleHoleEnabled = true;
  data->lineWidth = 2;
  data->drawFilledEnabled = true;
  data->fillColor = platform::graphics::Color::clear();
  data->fillAlpha = 1;
  data->valueTextColor = platform::graphics::Color::clear();
  data->setDrawHighlightIndicators(false);
  const bool extended = featureType() == FeatureType::EXTENDED;
  const bool standard = featureType() == FeatureType::STANDARD;
  // The last two numbers are the radii of the circle and of its hole. With 5 and 3 a point is a
  // coloured ring 2 thick around a white centre; with 8 and 5 it is a coloured dot inside a white
  // rim 3 thick, which sets it off from the line.
  auto style = [&](const char* line, const char* circle, const char* hole, double r, double h) {
    data->setColor(hex(line));
    data->setCircleColor(hex(circle));
    data->circleHoleColor = hex(hole);
    data->circleRadius = r;
    data->circleHoleRadius = h;
  };
  switch (set) {
    case WeightDataSetType::weight:
      // The weight line alone is given a curved mode. placementFor treats the body-composition
      // lines as straight between their points, so curving those as well would make it misjudge
      // what a bubble covers.
      data->mode = platform::charts::LineMode::horizontalBezier;
      if (extended)
        style("#000000", "#ffffff", "#000000", 8, 5);
      else
        style("#70B1AC", "#70B1AC", "#ffffff", 5, 3);
      break;
    case WeightDataSetType::bodyFat:
      if (standard)
        style("#00037A", "#00037A", "#ffffff", 5, 3);
      else
        style("#0168B5", "#ffffff", "#0168B5", 8, 5);
      break;
    case WeightDataSetType::skeletalMuscle:
      if (standard)
        style("#E17A2E", "#E17A2E", "#ffffff", 5, 3);
      else
        style("#CF1B1B", "#ffffff", "#CF1B1B", 8, 5);
      break;
  }
  return data;
}

// Sets the axis limits, then the data, then the highlights and axis styles, and notifies the chart
// last. Without readings it returns early and leaves the chart's previous data in place;
// updateEmptyState, which follows in refresh, then hides or clears the chart.
void DashboardWeightGraphView::updateGraphData() {
  configureChartForLook();
  if (!viewModel || viewModel->readings.empty())
    return;
  const auto copy = workingCopy();
  auto& xAxis = *chartView->xAxis();
  // Readings sit at whole positions from 0, so this leaves a free slot at either end for circles
  // and bubbles: five readings at 0 to 4 get an axis from -1 to 5.
  xAxis.setAxisMaximum(static_cast<double>(copy->readings.size()));
  xAxis.setAxisMinimum(-1);
  xAxis.setGranularity(1);
  // The axis holds a slot more than the readings in view (it starts at -1), and the labels are
  // spread over all of it: counted by readings alone, two readings over three slots would be
  // labelled every second slot and the newer one would go undated.
  xAxis.setLabelCount(copy->visibleEntryCount() + 1);
  chartView->setVisibleXRangeMaximum(copy->visibleXRangeMaximum());
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  auto& legend = chartView->legend();
  if (isBodyComposition()) {
    sets = {dataSet(*copy, WeightDataSetType::bodyFat),
            dataSet(*copy, WeightDataSetType::skeletalMuscle)};
    // The chart's own legend is on but gets an empty list of entries, so it names nothing; the
    // legend buttons do that.
    legend.enabled = true;
    legend.horizontalAlignment = platform::charts::LegendHorizontalAlignment::left;
    legend.orientation = platform::charts::LegendOrientation::horizontal;
    legend.form = platform::charts::LegendForm::empty;
    legend.formSize = 12;
    legend.xEntrySpace = 15;
    legend.setCustom({});
    updateLegendVisibility(false);
    const bool rtl = themedviews::appearanceIsRightToLeft();
    bodyFatLegendButton->setImage(platform::ui::imageNamed("BodyFatLegendIcon"));
    skeletalLegendButton->setImage(platform::ui::imageNamed("SkeletalLegendIcon"));
    bodyFatLegendButton->setTitle("  " + localized("def_body_fat"));
    skeletalLegendButton->setTitle("  " + localized("muscle_fat_dashboard_skeletal_muscle_label"));
    const std::string fat = "  " + capitalizedWords(localized("def_body_fat"));
    const std::string muscle =
        "  " + capitalizedWords(localized("muscle_fat_dashboard_skeletal_muscle_label"));
    bodyFatButton->setTitle(rtl ? muscle : fat);
    skeletalMuscleButton->setTitle(rtl ? fat : muscle);
    if (rtl) {
      expandButton->setHidden(false);
      expandButtonOnLeft->setHidden(true);
      expandButtonOnLeft->accessibilityLabel = expandLabel();
    }
  } else {
    sets = {dataSet(*copy, WeightDataSetType::weight)};
    legend.enabled = false;
    updateLegendVisibility(true);
  }
  // Has to come before configureYAxis, which reads the circle radii from the chart's data to place
  // the axis texts.
  chartView->setData(std::make_shared<platform::charts::LineData>(std::move(sets)));
  chartView->highlightValues(copy->highlights(isBodyComposition()));
  configureXAxis(*copy);
  configureYAxis();
  // Makes the chart work out its ranges and offsets again after the axis changes above;
  // updateGoalLine later reads the resulting range.
  chartView->notifyDataSetChanged();
}

// STANDARD alone shows dates under the plot; the other looks hide the axis. The equal minimum and
// maximum fix the span in view at 3 or 2.3 slots, so the chart scrolls without changing scale.
// These limits come after the maximum set in updateGraphData and are the ones that stand.
void DashboardWeightGraphView::configureXAxis(const WeightGraphViewModel& copy) {
  auto& axis = *chartView->xAxis();
  if (featureType() == FeatureType::STANDARD) {
    chartView->setVisibleXRangeMaximum(3);
    chartView->setVisibleXRangeMinimum(3);
    axis.enabled = true;
    axis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
    // nativeBounds is in pixels, not points, so this compares the physical height of the display.
    const bool smallScreen = platform::ui::Screen::main().nativeBounds().height() == 1136;
    axis.labelFont = WQFonts::latoRegular(smallScreen ? 10 : 11);
    axis.labelTextColor = hex(labelColor);
    axis.axisLineColor = platform::graphics::Color::clear();
    axis.drawGridLinesEnabled = false;
    // The formatter gets the filtered copy's readings, because the positions on the axis count in
    // that list; the full list would put dates under the wrong points wherever readings were
    // dropped.
    axis.setValueFormatter(
        std::make_shared<WeightGraphXAxisFormatter>(copy.readings, XValueFormat::dateTime));
  } else {
    chartView->setVisibleXRangeMaximum(2.3);
    chartView->setVisibleXRangeMinimum(2.3);
    axis.enabled = false;
  }
}

// Needs a view model and the chart's data already in place. The range is widened beyond the
// readings to leave room for bubbles, by one rule for body composition and another for weight.
void DashboardWeightGraphView::configureYAxis() {
  chartView->rightAxis()->enabled = false;
  auto& axis = *chartView->leftAxis();
  const bool standard = featureType() == FeatureType::STANDARD;
  const bool body = isBodyComposition();
  const double maxInt = std::trunc(viewModel->maximumValue(body).second);
  const double min = viewModel->minimumValue(body);
  axis.setGranularity(1);
  axis.labelPosition = platform::charts::YAxisLabelPosition::outsideChart;
  // The reading at the plot's left edge draws half its circle outside the plot, so the texts
  // keep the chart's usual room from the circle's edge rather than from its centre.
  double radius = 0;
  // Takes the largest circle among the lines: radius 5 puts the texts 10 from the plot, radius 8
  // puts them 13 away.
  if (const auto data = chartView->data())
    for (const auto& set : data->dataSets())
      if (const auto line = std::dynamic_pointer_cast<platform::charts::LineDataSet>(set))
        radius = std::max(radius, line->circleRadius);
  axis.xOffset = kAxisTextRoom + radius;
  axis.axisLineColor = platform::graphics::Color::clear();
  axis.gridColor = hex(gridColor);
  if (body) {
    axis.drawGridLinesEnabled = standard;
    chartView->setExtraOffsets(0, 0, 0, 0);
    if (standard) {
      axis.setValueFormatter(std::make_shared<BodyCompositionYAxisFormatter>(viewModel));
    } else {
      axis.setValueFormatter(std::make_shared<BodyCompositionExtendedYAxisFormatter>(viewModel));
      axis.labelFont = fontNamed("Lato-Black", 12);
    }
    const double top = maxInt + 10;
    // Body composition from 20.3 to 45.6: top is 55 and spread 34, so the axis ends at 75 and
    // starts at 18.3; the other looks widen that to 85 and 8.3. When all values are close the room
    // shrinks with the spread: with 45 as both lowest and highest, spread is 10 and the axis ends
    // at 65. A lowest value under 10 starts the axis at 0, or at -10 in the other looks.
    const double spread = std::trunc(top - min);
    double maximum = spread > 10 ? top + 20 : top + spread;
    double minimum = min >= 10 ? min - 2 : 0;
    if (!standard) {
      maximum += 10;
      minimum -= 10;
    }
    axis.setAxisMaximum(maximum);
    axis.setAxisMinimum(minimum);
    axis.setAxisMaxLabels(6);
    axis.setLabelCount(6);
    return;
  }
  axis.drawGridLinesEnabled = false;
  // Adds a quarter of the highest weight as headroom. For weights from 150 to 180.5, g is 180 + 45
  // = 225, so the axis runs from 130 to 245, or to 305 in the EXTENDED look.
  const double g = maxInt + std::trunc(maxInt / 4);
  axis.setAxisMinimum(min - 20);
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = hex(labelColor);
  const auto goal = WeightGraphViewModel::goalWeightInUserUnit();
  chartView->setExtraOffsets(goal ? 10 : 25, 0, 0, 0);
  if (featureType() == FeatureType::EXTENDED) {
    axis.setValueFormatter(std::make_shared<WeightGraphExtendedYAxisFormatter>(viewModel));
    axis.labelFont = fontNamed("Lato-Black", 10);
    // Keeps a goal below the readings in sight: with a lowest weight of 150 the axis would start
    // at 130, so a goal of 125 moves the start to 105. A goal of 140 is already inside and changes
    // nothing.
    if (goal && min - 20 >= *goal)
      axis.setAxisMinimum(*goal - 20);
    axis.setAxisMaximum(g + 80);
  } else {
    axis.setValueFormatter(std::make_shared<WeightGraphYAxisFormatter>(viewModel));
    axis.setAxisMaximum(g + 20);
  }
  // Read after the maximum is set, since the count follows from it. So high a count leaves the
  // spacing of the labels to the granularity, 1 unit or, in the EXTENDED look, 4. The cap on
  // labels is raised before the count that has to fit under it.
  const int count = static_cast<int>(axis.axisMaximum());
  axis.setAxisMaxLabels(count);
  axis.setLabelCount(count);
  if (featureType() == FeatureType::EXTENDED)
    axis.setGranularity(4);
}

// Makes a thin line with an empty label. It is dashed in the STANDARD look and solid otherwise,
// unless the caller sets its own dashes as the guide lines do.
std::shared_ptr<platform::charts::LimitLine> DashboardWeightGraphView::limitLine(
    const std::string& color,
    double value) const {
  auto line = std::make_shared<platform::charts::LimitLine>(value, "");
  line->valueTextColor = hex(labelColor);
  line->valueFont = WQFonts::latoRegular(11);
  line->setLineWidth(1);
  if (featureType() == FeatureType::STANDARD)
    line->lineDashLengths = {3, 2};
  line->xOffset = 0;
  line->lineColor = colorFromHexString(color, 1);
  line->labelPosition = platform::charts::LimitLabelPosition::leftTop;
  return line;
}

// Clears the earlier lines first, as it runs on every refresh and they would pile up. Body
// composition gets none, the goal being a weight. It has to run after configureYAxis, whose range
// the guides are spread over.
void DashboardWeightGraphView::updateGoalLine() {
  auto& axis = *chartView->leftAxis();
  axis.removeAllLimitLines();
  if (isBodyComposition())
    return;
  if (const auto goal = WeightGraphViewModel::goalWeightInUserUnit()) {
    if (featureType() == FeatureType::EXTENDED) {
      axis.addLimitLine(limitLine(gridColor, *goal));
    } else {
      axis.addLimitLine(limitLine(limitLineColor, *goal));
      // Seven guides, both ends included, divide the axis into six equal parts, each rounded down
      // to a whole value: an axis from 130 to 250 gets them at 130, 150 and so on up to 250. They
      // stand in for the grid lines, which configureYAxis turns off for weight.
      for (int i = 0; i <= 6; ++i) {
        auto guide =
            limitLine(gridColor, std::floor(axis.axisMinimum() + axis.axisRange() / 6 * i));
        guide->lineDashLengths = {3, 2};
        axis.addLimitLine(guide);
      }
    }
  }
  axis.drawLimitLinesBehindDataEnabled = false;
}

// Judges by the filtered copy, so a body-composition graph counts as empty when the readings hold
// weights alone. There are three outcomes: the chart with data, the chart with a short notice when
// the history's period is empty but a latest reading exists, and otherwise the welcome view in the
// chart's place.
void DashboardWeightGraphView::updateEmptyState() {
  if (!viewModel)
    return;
  const auto copy = workingCopy();
  const bool rtl = themedviews::appearanceIsRightToLeft();
  if (!copy->readings.empty()) {
    noReadingsView->setHidden(true);
    chartView->setHidden(false);
    updateExpandButton(false);
    updateLegendVisibility(!isBodyComposition());
  } else if (copy->latestReading && graphType == WeightGraphType::history) {
    updateExpandButton(false);
    chartView->setHidden(false);
    noReadingsView->setHidden(true);
    // Dropping the data is what makes the chart show its no-data text; lines from an earlier
    // period would otherwise stay on screen.
    chartView->clear();
    chartView->noDataText = localized("chart_no_data_text");
    chartView->noDataFont = WQFonts::latoRegular(15);
    chartView->noDataTextColor = hex(labelColor);
    updateLegendVisibility(true);
  } else {
    noReadingsView->setHidden(false);
    noReadingsView->setReadingDate(std::nullopt);
    noReadingsView->updateNoReadingsMessage();
    chartView->setHidden(true);
    updateExpandButton(true);
    noReadingsView->setType(NoReadingViewType::welcome);
    noReadingsView->applyType();
    if (noReadingsView->welcomeDescriptionLabel)
      noReadingsView->welcomeDescriptionLabel->setText(
          localized(isNorthAmericaSelected() ? "weight_instructions_record_readings_graph"
                                             : "dashboard_no_weight_reading"));
    if (noReadingsView->welcomeTitleLabel)
      noReadingsView->welcomeTitleLabel->setText(localized(
          copy->latestReading ? "weight_no_reading_message" : "def_welcome_no_readings_message"));
    updateLegendVisibility(true);
  }
  if (rtl)
    expandButton->setHidden(true);
}

// Aims at the axis' end, one slot past the last reading, so the newest reading comes into view
// with its free slot beside it.
void DashboardWeightGraphView::moveToNewest() {
  chartView->moveViewToX(chartView->xAxis()->axisMaximum());
}

// The entry point after a change of data or settings. Goal line and marker come last because they
// build on the axis range and the readings handled before them; without a view model both are
// skipped.
void DashboardWeightGraphView::refresh() {
  updateGraphData();
  updateEmptyState();
  moveToNewest();
  if (viewModel) {
    updateGoalLine();
    configureMarker();
  }
}

// In the EXTENDED history the argument is ignored: a phone shows the button in landscape, and a
// pad while the graph is expanded, so there it serves as the way back. Elsewhere the argument
// decides, and it applies to the button at the end of the strip opposite the legend's start.
void DashboardWeightGraphView::updateExpandButton(bool hidden) {
  if (graphType == WeightGraphType::history && featureType() == FeatureType::EXTENDED) {
    if (!mainScreenIsPhone()) {
      expandButton->setHidden(!expandButton->isSelected());
      return;
    }
    const auto orientation = platform::ui::Screen::main().orientation();
    expandButton->setHidden(orientation == platform::ui::InterfaceOrientation::portrait ||
                            orientation == platform::ui::InterfaceOrientation::portraitUpsideDown);
    return;
  }
  (themedviews::appearanceIsRightToLeft() ? expandButtonOnLeft : expandButton)->setHidden(hidden);
}

// The argument counts for the STANDARD look only. The other looks show their legend row whenever
// the graph is one of body composition, and ask for a layout because that row takes its height
// from the chart.
void DashboardWeightGraphView::updateLegendVisibility(bool hidden) {
  if (featureType() == FeatureType::STANDARD) {
    bodyFatLegendButton->setHidden(hidden);
    skeletalLegendButton->setHidden(hidden);
    extendedLegendsView->setHidden(true);
    return;
  }
  bodyFatLegendButton->setHidden(true);
  skeletalLegendButton->setHidden(true);
  extendedLegendsView->setHidden(!isBodyComposition());
  setNeedsLayout();
}

void DashboardWeightGraphView::setExpandLabels(bool collapse) {
  const std::string label = collapse ? collapseLabel() : expandLabel();
  expandButton->accessibilityLabel = label;
  expandButtonOnLeft->accessibilityLabel = label;
}

// Switches both buttons together, so their state agrees whichever one was tapped. On a pad a
// layout pass applies the new height directly; on a phone the tap only requests a rotation.
void DashboardWeightGraphView::didClickExpandButton() {
  const bool selected = !expandButton->isSelected();
  expandButton->setSelected(selected);
  expandButtonOnLeft->setSelected(selected);
  if (mainScreenIsPhone()) {
    // The orientation goes through the window scene; the status bar then drives the layout.
    if (auto scene = platform::ui::WindowScene::firstConnected())
      scene->requestGeometryUpdate(selected ? platform::ui::InterfaceOrientationMask::landscapeLeft
                                            : platform::ui::InterfaceOrientationMask::portrait,
                                   [](const platform::Error&) {});
  } else {
    setNeedsLayout();
  }
  auto listener = delegate.lock();
  if (selected) {
    if (listener)
      listener->graphViewDidSelectGraphExpandButton(*this);
    setExpandLabels(true);
  } else {
    setExpandLabels(false);
    if (listener)
      listener->graphViewDidSelectGraphCollapseButton(*this);
  }
}

bool DashboardWeightGraphView::tapSelects(platform::ui::Point tapped, const Highlight& highlight) {
  const double left = highlight.x;
  const double bottom = highlight.y - kTapInset;
  return tapped.x >= left && tapped.x <= left + kTapWidth && tapped.y >= bottom &&
         tapped.y <= bottom + kTapHeight;
}

// Reports a reading only if the chart finds both a highlight and an entry at the tap and
// tapSelects accepts the position; any other tap does nothing.
void DashboardWeightGraphView::singleTapOnGraph(platform::ui::Point point) {
  const auto value = chartView->valueForTouchPoint(point, platform::charts::AxisDependency::left);
  const auto entry = chartView->entryForTouchPoint(point);
  const auto highlight = chartView->highlightByTouchPoint(point);
  if (!highlight || !tapSelects(value, *highlight) || !viewModel || !entry)
    return;
  // The entry's x serves as an index into the readings, so it is cut to a whole number and checked
  // against both ends of the list before use.
  const double x = std::trunc(entry->x);
  if (x < 0 || x >= static_cast<double>(viewModel->readings.size()))
    return;
  if (auto listener = delegate.lock())
    listener->graphViewDidSelectReading(*this, viewModel->readings[static_cast<size_t>(x)]);
}

// Asks for more readings once the value at the plot's left edge falls below 2, that is, shortly
// before the scrolling reaches the axis' start at -1. It runs on every movement of the chart, so
// the request can repeat while the edge stays there. The STANDARD look never gets here, since
// configureChart gives that chart no delegate.
void DashboardWeightGraphView::chartTranslated(platform::charts::ChartViewBase&, double, double) {
  const auto content = chartView->viewPortHandler()->contentRect();
  const auto value = chartView->valueForTouchPoint({content.minX(), content.minY()},
                                                   platform::charts::AxisDependency::left);
  if (value.x >= 2)
    return;
  if (auto listener = delegate.lock(); listener && listener->paginates())
    listener->paginateView();
}

// Settles the expanded state and the wanted height first, then the frames, so a rotation by hand
// has the same effect as one started from the button.
void DashboardWeightGraphView::layoutSubviews() {
  View::layoutSubviews();
  const bool landscape = statusBarIsLandscape();
  if (!mainScreenIsPhone()) {
    if (expandButton->isSelected()) {
      if (!delegate.expired())
        height = platform::ui::Screen::main().bounds().height() - 200;
    } else {
      height = landscape && superview() ? superview()->bounds().height() : graphViewDefaultHeight;
    }
  } else {
    // On a phone the orientation is the source of the selected state, whatever the button was set
    // to before. A landscape screen 390 high gives a height of 280.
    expandButton->setSelected(landscape);
    expandButtonOnLeft->setSelected(landscape);
    height = landscape ? platform::ui::Screen::main().bounds().height() - kLandscapeMargin
                       : graphViewDefaultHeight;
    setExpandLabels(landscape);
  }
  const Rect b = bounds();
  // The legend row takes its 20 only while it is shown. In a view 300 high the chart then starts
  // at 44 and is 256 high; without the row it starts at 24 and is 276 high.
  const double legend = isBodyComposition() && featureType() != FeatureType::STANDARD &&
                                !extendedLegendsView->isHidden()
                            ? 20
                            : 0;
  extendedLegendsView->setFrame(Rect(0, kButtonSize, b.width(), legend));
  // The legend leads from the side the text starts on; the expand button keeps the other end.
  bodyFatLegendButton->setFrame(
      mirroredForLayoutDirection(Rect(15, 0, 140, kButtonSize), b.width()));
  skeletalLegendButton->setFrame(
      mirroredForLayoutDirection(Rect(170, 0, 180, kButtonSize), b.width()));
  // These two keep fixed ends and are not mirrored, because updateExpandButton picks the one that
  // suits the text direction; mirroring them as well would undo that choice.
  expandButton->setFrame(Rect(b.width() - 34, 0, kButtonSize, kButtonSize));
  expandButtonOnLeft->setFrame(Rect(10, 0, kButtonSize, kButtonSize));
  const Rect chartFrame(0, kButtonSize + legend, b.width(),
                        std::max(0.0, b.height() - kButtonSize - legend));
  chartView->setFrame(chartFrame);
  // The empty state shares the chart's frame, so switching between the two moves nothing else.
  noReadingsView->setFrame(chartFrame);
}

}  // namespace vantaline
