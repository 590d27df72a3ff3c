/*
 * Keeps the state of a chart with one x axis and two y axes, and maps values to pixels and back
 * for drawing, touches and callers. updateRanges turns the data's extremes into axis ranges,
 * matrices and zoom limits; calculateOffsets builds on it, computing the labels and the room they
 * take. Both transformers share one view port, so a zoom or pan moves the content of both y axes
 * together. A highlight, whether from a touch or from code, is stored until the next drawing,
 * which recomputes the offsets and then paints layer over layer, from the grid to the markers.
 */
#include "platform/charts/ChartViewBase.h"

#include <algorithm>
#include <cmath>

#include "platform/charts/ChartDrawing.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::charts {

using graphics::Color;
using graphics::GraphicsContext;
using graphics::TextAlignment;

// The transformers and renderers are built from the view port and the axes, so those members must
// be initialised before them; the order is that of the declarations in the class, not of this
// list.
ChartViewBase::ChartViewBase(Rect frame)
    : ui::View(frame),
      xAxis_(std::make_shared<XAxis>()),
      leftAxis_(std::make_shared<YAxis>(AxisDependency::left)),
      rightAxis_(std::make_shared<YAxis>(AxisDependency::right)),
      viewPort_(std::make_shared<ViewPort>()),
      leftTransformer_(std::make_shared<Transformer>(viewPort_)),
      rightTransformer_(std::make_shared<Transformer>(viewPort_)),
      leftRenderer_(std::make_shared<YAxisRenderer>(viewPort_, leftAxis_, leftTransformer_)),
      rightRenderer_(std::make_shared<YAxisRenderer>(viewPort_, rightAxis_, rightTransformer_)) {
  viewPort_->setChartDimensions(frame.width(), frame.height());
  calculateOffsets();
}

ChartViewBase::~ChartViewBase() = default;

// This cannot be done in the constructor, where no shared_ptr owns the chart yet. Called that
// early, it returns without a trace and a later call can still succeed; once tapRecognizer_ is
// set, further calls do nothing, so the recognisers are added a single time.
void ChartViewBase::installGestures() {
  if (tapRecognizer_ || weak_from_this().expired())
    return;
  // The chart holds the recognisers and they hold these closures: a shared pointer captured here
  // would close a cycle and keep the chart alive for good.
  std::weak_ptr<ChartViewBase> weak = std::static_pointer_cast<ChartViewBase>(shared_from_this());
  tapRecognizer_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
    if (auto self = weak.lock())
      self->onTap(g);
  });
  // Taps go on to the recognisers others add to the chart.
  tapRecognizer_->setCancelsTouchesInView(false);
  panRecognizer_ = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
    if (auto self = weak.lock())
      self->onPan(g);
  });
  addGestureRecognizer(tapRecognizer_);
  addGestureRecognizer(panRecognizer_);
}

void ChartViewBase::onTap(ui::GestureRecognizer& g) {
  if (!highlightPerTapEnabled || isEmpty())
    return;
  auto h = highlightByTouchPoint(g.locationInView(this));
  // A tap that finds no value, or finds the last highlighted one again, clears the highlight, so
  // tapping the same value twice switches it on and off.
  if (!h || (lastHighlighted && *h == *lastHighlighted)) {
    highlightValue(std::nullopt, true);
    lastHighlighted.reset();
  } else {
    highlightValue(h, true);
    lastHighlighted = h;
  }
}

void ChartViewBase::onPan(ui::GestureRecognizer& g) {
  auto& pan = static_cast<ui::PanGestureRecognizer&>(g);
  auto state = g.state();
  if (state == ui::GestureRecognizerState::began) {
    lastPanTranslation_ = {};
    return;
  }
  if (state != ui::GestureRecognizerState::changed || isEmpty())
    return;
  Point t = pan.translationInView(this);
  // The translation counts from the start of the pan, so the step is its difference from the last
  // one seen: totals of 10 and then 25 move the content by 10 and then by 15. That is why the
  // stored total is reset when a pan begins.
  double dX = t.x - lastPanTranslation_.x, dY = t.y - lastPanTranslation_.y;
  lastPanTranslation_ = t;
  updateRanges();
  if (!dragEnabled || viewPort_->isFullyZoomedOut()) {
    // Nothing to move: a drag may pick values instead.
    if (highlightPerDragEnabled) {
      auto h = highlightByTouchPoint(g.locationInView(this));
      // A highlight equal to the last one is skipped, so the delegate is not called again while
      // the finger stays on one value. Unlike a tap, a drag that finds nothing leaves the present
      // highlight in place.
      if (h && !(lastHighlighted && *h == *lastHighlighted)) {
        lastHighlighted = h;
        highlightValue(h, true);
      }
    }
    return;
  }
  double before = viewPort_->transX();
  // Only x moves; the view port keeps the content within the axis range.
  viewPort_->setTouch(viewPort_->scaleX(), viewPort_->scaleY(), before + dX, viewPort_->transY());
  // The view port may have held the content at its edge, so the position is read back: without a
  // real change there is neither a redraw nor a delegate call. The delegate gets the finger's
  // step, not the distance the content moved.
  if (viewPort_->transX() != before) {
    setNeedsDisplayIfRetained();
    if (auto d = delegate())
      d->chartTranslated(*this, dX, dY);
  }
}

void ChartViewBase::setData(std::shared_ptr<ChartData> data) {
  data_ = std::move(data);
  // Highlights refer to data sets by index, so they would point into the new data if they were
  // kept.
  highlights_.clear();
  lastHighlighted.reset();
  notifyDataSetChanged();
}

// Empties the ChartData object itself, which anyone else sharing it will notice; clear() only lets
// go of the chart's reference to it.
void ChartViewBase::clearValues() {
  if (data_)
    data_->removeAll();
  highlights_.clear();
  lastHighlighted.reset();
  notifyDataSetChanged();
}

void ChartViewBase::clear() {
  data_.reset();
  highlights_.clear();
  lastHighlighted.reset();
  notifyDataSetChanged();
}

void ChartViewBase::notifyDataSetChanged() {
  // The data is notified before calculateOffsets, which reads its extremes to build the axis
  // ranges.
  if (data_)
    data_->notifyDataChanged();
  calculateOffsets();
  setNeedsDisplayIfRetained();
}

// Only stores the values. They take effect when the offsets are next calculated: on a data change,
// a resize or a drawing.
void ChartViewBase::setExtraOffsets(double left, double top, double right, double bottom) {
  extraLeftOffset = left;
  extraTopOffset = top;
  extraRightOffset = right;
  extraBottomOffset = bottom;
}

void ChartViewBase::setMarker(std::shared_ptr<ChartMarker> marker) {
  marker_ = std::move(marker);
  // shared_from_this throws unless a shared_ptr already owns the chart, so a marker can be set
  // only after that. A null marker removes the present one and skips this step.
  if (marker_)
    marker_->setChartView(std::static_pointer_cast<ChartViewBase>(shared_from_this()));
  setNeedsDisplayIfRetained();
}

void ChartViewBase::zoom(double scaleX, double scaleY, double x, double y) {
  updateRanges();
  // A factor of 1 leaves a disabled axis at its present scale; the delegate still receives the
  // factors as they were asked for.
  viewPort_->zoom(scaleXEnabled ? scaleX : 1, scaleYEnabled ? scaleY : 1, x, y);
  setNeedsDisplayIfRetained();
  if (auto d = delegate())
    d->chartScaled(*this, scaleX, scaleY);
}

void ChartViewBase::setScaleMinima(double scaleX, double scaleY) {
  scaleMinimumX_ = scaleX;
  scaleMinimumY_ = scaleY;
  updateRanges();
}

// Null brings back a standard renderer, built on the chart's own view port, left axis and
// transformer.
void ChartViewBase::setLeftYAxisRenderer(std::shared_ptr<YAxisRenderer> renderer) {
  leftRenderer_ = renderer
                      ? std::move(renderer)
                      : std::make_shared<YAxisRenderer>(viewPort_, leftAxis_, leftTransformer_);
}

void ChartViewBase::setRightYAxisRenderer(std::shared_ptr<YAxisRenderer> renderer) {
  rightRenderer_ = renderer
                       ? std::move(renderer)
                       : std::make_shared<YAxisRenderer>(viewPort_, rightAxis_, rightTransformer_);
}

void ChartViewBase::setVisibleXRangeMaximum(double range) {
  // Zero, a negative number or NaN removes the limit.
  visibleXRangeMaximum_ = range > 0 ? std::optional<double>(range) : std::nullopt;
  updateRanges();
}

void ChartViewBase::setVisibleXRangeMinimum(double range) {
  visibleXRangeMinimum_ = range > 0 ? std::optional<double>(range) : std::nullopt;
  updateRanges();
}

void ChartViewBase::setVisibleXRange(double minRange, double maxRange) {
  setVisibleXRangeMinimum(minRange);
  setVisibleXRangeMaximum(maxRange);
}

void ChartViewBase::moveViewToX(double x) {
  updateRanges();
  if (viewPort_->contentRect().width() <= 0) {
    // Not laid out yet: the move waits for the first layout.
    pendingMoveToX_ = x;
    return;
  }
  // An older move still waiting is dropped, or the next calculateOffsets would replay it over this
  // one.
  pendingMoveToX_.reset();
  // Only the x of the result is used, so any y would do. If x lies at pixel 250 and the plot
  // starts at 50, the content is shifted by -200, which brings x to the left edge as far as the
  // view port permits.
  double px = leftTransformer_->pixelForValues(x, 0).x;
  viewPort_->setTouch(viewPort_->scaleX(), viewPort_->scaleY(),
                      viewPort_->transX() - (px - viewPort_->contentRect().minX()),
                      viewPort_->transY());
  setNeedsDisplayIfRetained();
}

namespace {
// The pixel-to-value round trip leaves noise in the last bits (1.0000000000002 for 1): an edge
// that lies on a position must read as that position, or a caller rounding it up skips it.
double withoutRoundingNoise(double x) {
  const double whole = std::round(x);
  // The tolerance grows with the number: 1e-9 up to 1, but 0.001 at a million. So 4.9999999999
  // reads as 5, being 1e-10 away with 5e-9 allowed, while 4.99 stays as it is.
  return std::abs(x - whole) <= 1e-9 * std::max(1.0, std::abs(x)) ? whole : x;
}
}  // namespace

double ChartViewBase::lowestVisibleX() const {
  updateRanges();
  const Rect& c = viewPort_->contentRect();
  // The plot's edge can map to a value before the axis begins, so the result is held at the axis
  // minimum; highestVisibleX does the same at the other end.
  return std::max(
      xAxis_->axisMinimum(),
      withoutRoundingNoise(leftTransformer_->valueForTouchPoint({c.minX(), c.maxY()}).x));
}

double ChartViewBase::highestVisibleX() const {
  updateRanges();
  const Rect& c = viewPort_->contentRect();
  return std::min(
      xAxis_->axisMaximum(),
      withoutRoundingNoise(leftTransformer_->valueForTouchPoint({c.maxX(), c.maxY()}).x));
}

double ChartViewBase::chartYMin() const {
  updateRanges();
  return leftAxis_->axisMinimum();
}

double ChartViewBase::chartYMax() const {
  updateRanges();
  return leftAxis_->axisMaximum();
}

Point ChartViewBase::valueForTouchPoint(Point point, AxisDependency axis) const {
  updateRanges();
  return transformer(axis)->valueForTouchPoint(point);
}

Point ChartViewBase::pixelForValues(double x, double y, AxisDependency axis) const {
  updateRanges();
  return transformer(axis)->pixelForValues(x, y);
}

// Does not refresh the ranges, as it runs once per candidate entry in a search; callers must have
// called updateRanges, directly or through calculateOffsets, or the pixel belongs to an older
// state.
Point ChartViewBase::pixelForEntry(const ChartDataSet& set, const ChartEntry& entry) const {
  return transformer(set.axisDependency)->pixelForValues(entry.x, entry.y);
}

double ChartViewBase::touchDistance(Point touch, Point entry) const {
  return std::hypot(touch.x - entry.x, touch.y - entry.y);
}

std::optional<Highlight> ChartViewBase::highlightByTouchPoint(Point point) const {
  if (isEmpty())
    return std::nullopt;
  updateRanges();
  // The left transformer serves sets of either axis here, since updateRanges gives both the same x
  // range.
  double x = leftTransformer_->valueForTouchPoint(point).x;
  std::optional<Highlight> best;
  double bestDistance = maxHighlightDistance;
  const auto& sets = data_->dataSets();
  for (size_t i = 0; i < sets.size(); ++i) {
    const ChartDataSet& set = *sets[i];
    if (!set.highlightEnabled || !set.visible)
      continue;
    auto nearest = set.entryForXValue(x, NAN, Rounding::closest);
    if (!nearest)
      continue;
    // Several entries can share one x. Measuring each in pixels lets the height of the touch
    // decide: with entries at heights 40 and 200, a touch at 190 picks the second.
    for (const auto& e : set.entriesForXValue(nearest->x)) {
      Point px = pixelForEntry(set, *e);
      double d = touchDistance(point, px);
      // A value exactly at maxHighlightDistance still counts, and of two at the same distance the
      // later one wins, so a later data set goes before an earlier one.
      if (d <= bestDistance) {
        bestDistance = d;
        best = Highlight{e->x, e->y, int(i), -1, set.axisDependency, px};
      }
    }
  }
  return best;
}

EntryPtr ChartViewBase::entryForTouchPoint(Point point) const {
  auto h = highlightByTouchPoint(point);
  return h ? data_->entryForHighlight(*h) : nullptr;
}

void ChartViewBase::highlightValue(double x,
                                   double y,
                                   int dataSetIndex,
                                   int dataIndex,
                                   bool callDelegate) {
  // An index that names no data set is treated as a request to clear the highlight. The negative
  // test comes before the cast, which would turn -1 into a huge number.
  if (!data_ || dataSetIndex < 0 || size_t(dataSetIndex) >= data_->dataSetCount()) {
    highlightValue(std::nullopt, callDelegate);
    return;
  }
  auto set = data_->dataSet(size_t(dataSetIndex));
  highlightValue(Highlight{x, y, dataSetIndex, dataIndex, set->axisDependency}, callDelegate);
}

void ChartViewBase::highlightValue(std::optional<Highlight> highlight, bool callDelegate) {
  // A highlight whose entry cannot be found counts as none: the present highlights go and the
  // delegate, if wanted, hears that nothing is selected. lastHighlighted is not touched on either
  // path; onTap and onPan keep it themselves.
  EntryPtr entry = highlight && data_ ? data_->entryForHighlight(*highlight) : nullptr;
  if (!entry) {
    highlights_.clear();
    setNeedsDisplayIfRetained();
    if (callDelegate)
      if (auto d = delegate())
        d->chartValueNothingSelected(*this);
    return;
  }
  // The highlight names the entry it found.
  Highlight h = *highlight;
  h.x = entry->x;
  h.y = entry->y;
  auto set = data_->dataSet(size_t(h.dataSetIndex));
  h.axis = set->axisDependency;
  // pixelForEntry relies on current matrices, so the ranges are refreshed before the pixel is
  // taken.
  updateRanges();
  h.pixel = pixelForEntry(*set, *entry);
  highlights_ = {h};
  setNeedsDisplayIfRetained();
  if (callDelegate)
    if (auto d = delegate())
      d->chartValueSelected(*this, entry, h);
}

void ChartViewBase::highlightValues(std::optional<std::vector<Highlight>> highlights) {
  // The list is stored as given, with no entry lookup and no delegate call. Its first element
  // becomes the one the next tap is compared with.
  highlights_ = highlights ? std::move(*highlights) : std::vector<Highlight>{};
  lastHighlighted = highlights_.empty() ? std::nullopt : std::optional(highlights_.front());
  setNeedsDisplayIfRetained();
}

std::pair<double, double> ChartViewBase::dataXRange() const {
  return {data_ ? data_->xMin() : 0, data_ ? data_->xMax() : 0};
}

// Const, yet it changes the axes, transformers and view port the chart points to, so that const
// queries can bring them up to date. The axes are calculated first because the matrices and zoom
// limits are derived from their ranges.
void ChartViewBase::updateRanges() const {
  auto [xMin, xMax] = dataXRange();
  xAxis_->calculate(xMin, xMax);
  for (auto dep : {AxisDependency::left, AxisDependency::right})
    axis(dep)->calculate(data_ ? data_->yMin(dep) : 0, data_ ? data_->yMax(dep) : 0);
  double xRange = xAxis_->axisRange();
  leftTransformer_->prepareMatrixValuePx(xAxis_->axisMinimum(), xRange, leftAxis_->axisMinimum(),
                                         leftAxis_->axisRange());
  rightTransformer_->prepareMatrixValuePx(xAxis_->axisMinimum(), xRange, rightAxis_->axisMinimum(),
                                          rightAxis_->axisRange());
  // Showing at most a given range means zooming in at least so far: an x range of 100 with a
  // visible maximum of 20 needs a scale of 5 or more. The larger of this and the set minimum
  // applies.
  double minScaleX = scaleMinimumX_;
  if (visibleXRangeMaximum_ && xRange > 0)
    minScaleX = std::max(minScaleX, xRange / *visibleXRangeMaximum_);
  // Showing at least a given range caps the zoom: a range of 100 with a visible minimum of 10
  // gives 10. The cap is never set below the lower limit, so the two cannot cross; with no minimum
  // range, 0 is passed.
  viewPort_->setMaximumScaleX(visibleXRangeMinimum_ && xRange > 0
                                  ? std::max(minScaleX, xRange / *visibleXRangeMinimum_)
                                  : 0);
  viewPort_->setMinimumScaleX(minScaleX);
  viewPort_->setMinimumScaleY(scaleMinimumY_);
}

std::vector<LegendEntry> ChartViewBase::legendEntries() const {
  // Custom entries replace those of the data sets altogether. Otherwise each set with a label
  // gives one entry, whose NAN size makes drawLegend use the legend's own form size.
  if (legend_.customEntries())
    return *legend_.customEntries();
  std::vector<LegendEntry> out;
  if (!data_)
    return out;
  for (const auto& set : data_->dataSets())
    if (!set->label.empty())
      out.push_back({set->label, LegendForm::defaultForm, NAN, set->color(0)});
  return out;
}

double ChartViewBase::legendHeight() const {
  if (!legend_.enabled || legendEntries().empty())
    return 0;
  graphics::Font font = legend_.font ? *legend_.font : chartFont(10);
  // Must agree with the row height and offset in drawLegend, or the legend would not fit the room
  // kept for it. A form of 8, a line height of 12 and an offset of 3 reserve 15.
  return std::max(legend_.formSize, font.lineHeight()) + legend_.yOffset;
}

void ChartViewBase::calculateOffsets() {
  updateRanges();
  // Label values of the y axes over the visible y range.
  for (auto dep : {AxisDependency::left, AxisDependency::right}) {
    auto& a = axis(dep);
    if (!a->enabled)
      continue;
    const Rect& c = viewPort_->contentRect();
    double lo = a->axisMinimum(), hi = a->axisMaximum();
    // Unzoomed, the whole axis range gets labels; zoomed in, only what lies between the plot's
    // bottom and top edges. The rectangle is still that of the previous layout, because
    // applyOffsets comes after the labels whose size it needs.
    if (viewPort_->scaleY() > 1 && c.height() > 0) {
      lo = transformer(dep)->valueForTouchPoint({c.minX(), c.maxY()}).y;
      hi = transformer(dep)->valueForTouchPoint({c.minX(), c.minY()}).y;
    }
    a->computeEntries(lo, hi);
  }
  // The x labels' height takes room at the bottom: known here, the content rect between drawings
  // is the one the next drawing uses, so values mapped to points now are where they are drawn.
  computeXAxis();
  applyOffsets();
  // The width is tested first because moveViewToX would otherwise just store the move again.
  if (pendingMoveToX_ && viewPort_->contentRect().width() > 0)
    moveViewToX(*pendingMoveToX_);
}

void ChartViewBase::applyOffsets() {
  double left = extraLeftOffset + minOffset + leftAxis_->requiredWidth();
  double right = extraRightOffset + minOffset + rightAxis_->requiredWidth();
  double top = extraTopOffset + minOffset;
  double bottom = extraBottomOffset + minOffset + legendHeight();
  // Labels outside the plot take their height plus yOffset from the edge they stand at, and from
  // both edges for bothSided. The two inside positions are drawn over the plot and reserve
  // nothing.
  if (xAxis_->enabled && xAxis_->drawLabelsEnabled) {
    double h = xAxis_->longestLabelSize().height + xAxis_->yOffset;
    auto pos = xAxis_->labelPosition;
    if (pos == XAxisLabelPosition::bottom || pos == XAxisLabelPosition::bothSided)
      bottom += h;
    if (pos == XAxisLabelPosition::top || pos == XAxisLabelPosition::bothSided)
      top += h;
  }
  viewPort_->restrainViewPort(left, top, right, bottom);
}

void ChartViewBase::boundsSizeChanged(Size old) {
  ui::View::boundsSizeChanged(old);
  // Read while the view port still has its old size: after the resize the left edge would map to
  // another value. Moving back to it below keeps the same x at the left of the plot, unless
  // another move is still waiting.
  bool wasLaidOut = viewPort_->contentRect().width() > 0 && !isEmpty();
  double lowest = wasLaidOut ? lowestVisibleX() : NAN;
  viewPort_->setChartDimensions(frame().width(), frame().height());
  calculateOffsets();
  if (wasLaidOut && !pendingMoveToX_)
    moveViewToX(lowest);
}

void ChartViewBase::computeXAxis() {
  if (!xAxis_->enabled)
    return;
  const Rect& c = viewPort_->contentRect();
  // Without the rounding, an edge at 3.0000000000002 would lie just past 3 and the label there
  // could be lost.
  double lo = withoutRoundingNoise(leftTransformer_->valueForTouchPoint({c.minX(), c.maxY()}).x);
  double hi = withoutRoundingNoise(leftTransformer_->valueForTouchPoint({c.maxX(), c.maxY()}).x);
  xAxis_->computeEntries(lo, hi);
}

bool ChartViewBase::drawingValuesAllowed() const {
  // Zooming in raises the limit, as fewer entries are then in view: with a maxVisibleCount of 100,
  // 150 entries are refused at scale 1 and allowed at scale 2. Without data the answer is false.
  return data_ && double(data_->entryCount()) < maxVisibleCount * viewPort_->scaleX();
}

void ChartViewBase::draw(GraphicsContext& context, const Rect& rect) {
  ui::View::draw(context, rect);
  if (isEmpty()) {
    drawNoData(context);
    return;
  }
  // The x labels of this frame and their room (a formatter may answer several lines).
  calculateOffsets();
  const Rect& c = viewPort_->contentRect();
  // Taken after calculateOffsets, since new offsets can change the plot's width and with it the
  // visible range.
  double fromX = lowestVisibleX(), toX = highestVisibleX();

  drawGridBackground(context);
  drawLimitLines(context, true);
  drawGrid(context);

  // The saved state confines the clip to data and highlights; the axis labels drawn later lie
  // outside the plot and would be cut off.
  context.saveGState();
  if (clipDataToContentEnabled)
    context.clipToRect(c);
  drawData(context, fromX, toX);
  drawHighlighted(context);
  context.restoreGState();
  // Lines in front of the data still pass under the points: a point's dot or icon stays whole.
  drawLimitLines(context, false);
  drawExtras(context, fromX, toX);

  drawAxisLines(context);
  drawXAxisLabels(context);
  if (leftAxis_->enabled)
    leftRenderer_->renderAxisLabels(context);
  if (rightAxis_->enabled)
    rightRenderer_->renderAxisLabels(context);

  // Values have a clip switch of their own, so the text above a high point can reach past the plot
  // while the data stays clipped.
  context.saveGState();
  if (clipValuesToContentEnabled)
    context.clipToRect(c);
  drawValues(context, fromX, toX);
  context.restoreGState();

  drawLegend(context);
  drawDescription(context);
  drawHighlightMarkers(context);
}

void ChartViewBase::drawNoData(GraphicsContext& context) {
  if (noDataText.empty())
    return;
  Rect b = bounds();
  graphics::AttributedString s(noDataText, {noDataFont, noDataTextColor},
                               {TextAlignment::center, graphics::LineBreakMode::byWordWrapping});
  Size size = s.boundingSize({b.width(), b.height()});
  // Centred by height: a text 40 high in a view of 200 starts at 80.
  context.drawText(s, Rect(0, (b.height() - size.height) / 2, b.width(), size.height));
}

void ChartViewBase::drawGridBackground(GraphicsContext& context) {
  const Rect& c = viewPort_->contentRect();
  if (drawGridBackgroundEnabled) {
    context.setFillColor(gridBackgroundColor);
    context.fillRect(c);
  }
  if (drawBordersEnabled) {
    context.setStrokeColor(borderColor);
    context.setLineWidth(borderLineWidth);
    // Clears a dash pattern left on the context, so that the border is solid.
    context.setLineDash(0, {});
    context.strokeRect(c);
  }
}

void ChartViewBase::drawGrid(GraphicsContext& context) {
  const Rect& c = viewPort_->contentRect();
  context.saveGState();
  context.clipToRect(c);
  if (xAxis_->enabled && xAxis_->drawGridLinesEnabled) {
    for (double v : xAxis_->entries()) {
      double px = leftTransformer_->pixelForValues(v, 0).x;
      // Vertical lines outside the plot are skipped here, while the horizontal ones below rely on
      // the clip alone.
      if (px >= c.minX() && px <= c.maxX())
        strokeLine(context, {px, c.minY()}, {px, c.maxY()}, xAxis_->gridColor,
                   xAxis_->gridLineWidth, xAxis_->gridLineDashLengths, xAxis_->gridLineDashPhase);
    }
  }
  for (auto dep : {AxisDependency::left, AxisDependency::right}) {
    const YAxis& a = *axis(dep);
    if (!a.enabled)
      continue;
    if (a.drawGridLinesEnabled)
      for (double v : a.entries()) {
        double py = transformer(dep)->pixelForValues(0, v).y;
        strokeLine(context, {c.minX(), py}, {c.maxX(), py}, a.gridColor, a.gridLineWidth,
                   a.gridLineDashLengths, a.gridLineDashPhase);
      }
    if (a.drawZeroLineEnabled) {
      double py = transformer(dep)->pixelForValues(0, 0).y;
      strokeLine(context, {c.minX(), py}, {c.maxX(), py}, a.zeroLineColor, a.zeroLineWidth);
    }
  }
  context.restoreGState();
}

// Called twice per drawing, before and after the data. Each axis has one flag that matches just
// one of the calls, so its lines are drawn once.
void ChartViewBase::drawLimitLines(GraphicsContext& context, bool behindData) {
  const Rect& c = viewPort_->contentRect();
  auto labelFontOf = [](const LimitLine& l) { return l.valueFont ? *l.valueFont : chartFont(13); };
  // Horizontal lines of the y axes.
  for (auto dep : {AxisDependency::left, AxisDependency::right}) {
    const YAxis& a = *axis(dep);
    if (!a.enabled || a.drawLimitLinesBehindDataEnabled != behindData)
      continue;
    for (const auto& l : a.limitLines()) {
      double py = transformer(dep)->pixelForValues(0, l->limit).y;
      context.saveGState();
      context.clipToRect(c);
      strokeLine(context, {c.minX(), py}, {c.maxX(), py}, l->lineColor, l->lineWidth,
                 l->lineDashLengths, l->lineDashPhase);
      // The clip ends before the label is drawn, so a label may reach past the plot's edge.
      context.restoreGState();
      if (!l->drawLabelEnabled || l->label.empty())
        continue;
      graphics::Font font = labelFontOf(*l);
      double h = font.lineHeight();
      bool leftSide = l->labelPosition == LimitLabelPosition::leftTop ||
                      l->labelPosition == LimitLabelPosition::leftBottom;
      bool topSide = l->labelPosition == LimitLabelPosition::leftTop ||
                     l->labelPosition == LimitLabelPosition::rightTop;
      // Pixels grow downwards and the text is placed by its top: for a line at 100 with an offset
      // of 5 and a height of 16, a top label covers 79 to 95 and a bottom one starts at 105.
      double y = topSide ? py - l->yOffset - h : py + l->yOffset;
      double x = leftSide ? c.minX() + l->xOffset : c.maxX() - l->xOffset;
      drawChartText(context, l->label, {x, y},
                    leftSide ? TextAlignment::left : TextAlignment::right, font, l->valueTextColor);
    }
  }
  // Vertical lines of the x axis.
  if (!xAxis_->enabled || xAxis_->drawLimitLinesBehindDataEnabled != behindData)
    return;
  for (const auto& l : xAxis_->limitLines()) {
    double px = leftTransformer_->pixelForValues(l->limit, 0).x;
    // The margin of one line width keeps a line whose centre is just outside the plot but whose
    // stroke still reaches into it.
    if (px < c.minX() - l->lineWidth || px > c.maxX() + l->lineWidth)
      continue;
    context.saveGState();
    context.clipToRect(c);
    strokeLine(context, {px, c.minY()}, {px, c.maxY()}, l->lineColor, l->lineWidth,
               l->lineDashLengths, l->lineDashPhase);
    context.restoreGState();
    if (!l->drawLabelEnabled || l->label.empty())
      continue;
    graphics::Font font = labelFontOf(*l);
    bool leftSide = l->labelPosition == LimitLabelPosition::leftTop ||
                    l->labelPosition == LimitLabelPosition::leftBottom;
    bool topSide = l->labelPosition == LimitLabelPosition::leftTop ||
                   l->labelPosition == LimitLabelPosition::rightTop;
    double y = topSide ? c.minY() + l->yOffset : c.maxY() - l->yOffset - font.lineHeight();
    // A left label ends xOffset before the line, hence its right alignment; a right label starts
    // xOffset after it.
    double x = leftSide ? px - l->xOffset : px + l->xOffset;
    drawChartText(context, l->label, {x, y}, leftSide ? TextAlignment::right : TextAlignment::left,
                  font, l->valueTextColor);
  }
}

void ChartViewBase::drawAxisLines(GraphicsContext& context) {
  const Rect& c = viewPort_->contentRect();
  const XAxis& x = *xAxis_;
  if (x.enabled && x.drawAxisLineEnabled) {
    // The bottom positions draw only the lower line and the top positions only the upper;
    // bothSided passes both tests and gets the two.
    auto pos = x.labelPosition;
    if (pos != XAxisLabelPosition::top && pos != XAxisLabelPosition::topInside)
      strokeLine(context, {c.minX(), c.maxY()}, {c.maxX(), c.maxY()}, x.axisLineColor,
                 x.axisLineWidth, x.axisLineDashLengths, x.axisLineDashPhase);
    if (pos != XAxisLabelPosition::bottom && pos != XAxisLabelPosition::bottomInside)
      strokeLine(context, {c.minX(), c.minY()}, {c.maxX(), c.minY()}, x.axisLineColor,
                 x.axisLineWidth, x.axisLineDashLengths, x.axisLineDashPhase);
  }
  for (auto dep : {AxisDependency::left, AxisDependency::right}) {
    const YAxis& a = *axis(dep);
    if (!a.enabled || !a.drawAxisLineEnabled)
      continue;
    double px = dep == AxisDependency::left ? c.minX() : c.maxX();
    strokeLine(context, {px, c.minY()}, {px, c.maxY()}, a.axisLineColor, a.axisLineWidth,
               a.axisLineDashLengths, a.axisLineDashPhase);
  }
}

// With `above` set, `top` is where the labels end, so labels of different heights line up at their
// lower edge; otherwise it is where they start.
std::vector<XAxisLabelFrame> ChartViewBase::xAxisLabelRow(double top, bool above) const {
  std::vector<XAxisLabelFrame> row;
  const XAxis& a = *xAxis_;
  const Rect& c = viewPort_->contentRect();
  const auto& values = a.centerAxisLabelsEnabled ? a.centeredEntries() : a.entries();
  for (size_t i = 0; i < values.size(); ++i) {
    double px = leftTransformer_->pixelForValues(values[i], 0).x;
    if (!viewPort_->isInBoundsX(px))
      continue;
    // Looked up by position in the full list: entries skipped outside the plot must not shift the
    // texts of those after them.
    const std::string& text = a.label(i);
    Size size = a.labelSize(text);
    bool movedLast = false;
    if (a.avoidFirstLastClippingEnabled) {
      // The first and last labels move inwards only as far as they would run off the view on
      // the left or past the plot's right end (the right offset is the view's margin there).
      const double right = std::min(bounds().width(), c.maxX());
      // With the limit at 300, a last label 40 wide centred at 290 would end at 310, so its centre
      // moves to 280. A sole label is handled as the first.
      if (i + 1 == values.size() && values.size() > 1) {
        if (px + size.width / 2 > right) {
          px = right - size.width / 2;
          movedLast = true;
        }
      } else if (i == 0 && px - size.width / 2 < 0) {
        px = size.width / 2;
      }
    }
    double y = above ? top - size.height : top;
    const Rect frame(px - size.width / 2, y, size.width, size.height);
    if (movedLast && !text.empty()) {
      // A last label moved inwards onto its drawn neighbour is left out: the two texts would
      // stand over each other.
      auto neighbour = std::find_if(row.rbegin(), row.rend(),
                                    [](const XAxisLabelFrame& f) { return !f.text.empty(); });
      // Labels that only touch are both kept. Empty texts were passed over in the search, since
      // they draw nothing to collide with.
      if (neighbour != row.rend() && neighbour->frame.maxX() > frame.minX())
        continue;
    }
    row.push_back({text, frame});
  }
  return row;
}

std::vector<XAxisLabelFrame> ChartViewBase::xAxisLabelFrames() const {
  const XAxis& a = *xAxis_;
  if (!a.enabled || !a.drawLabelsEnabled)
    return {};
  const Rect& c = viewPort_->contentRect();
  std::vector<XAxisLabelFrame> frames;
  auto add = [&](double top, bool above) {
    for (auto& f : xAxisLabelRow(top, above))
      frames.push_back(std::move(f));
  };
  switch (a.labelPosition) {
    case XAxisLabelPosition::bottom:
      add(c.maxY() + a.yOffset, false);
      break;
    case XAxisLabelPosition::top:
      add(c.minY() - a.yOffset, true);
      break;
    case XAxisLabelPosition::bothSided:
      add(c.maxY() + a.yOffset, false);
      add(c.minY() - a.yOffset, true);
      break;
    case XAxisLabelPosition::bottomInside:
      // With the plot's bottom at 200 and a yOffset of 5, the labels end at 195, inside the plot.
      add(c.maxY() - a.yOffset, true);
      break;
    case XAxisLabelPosition::topInside:
      add(c.minY() + a.yOffset, false);
      break;
  }
  return frames;
}

void ChartViewBase::drawXAxisLabels(GraphicsContext& context) {
  const XAxis& a = *xAxis_;
  // The frames already carry every inward move and omission, so the text is simply centred in
  // them.
  for (const auto& label : xAxisLabelFrames())
    drawChartText(context, label.text, {label.frame.midX(), label.frame.minY()},
                  TextAlignment::center, a.labelFont, a.labelTextColor);
}

void ChartViewBase::drawHighlightMarkers(GraphicsContext& context) {
  if (!drawMarkers || !marker_ || highlights_.empty() || !data_)
    return;
  for (auto& h : highlights_) {
    auto set = data_->dataSet(size_t(h.dataSetIndex));
    EntryPtr entry = data_->entryForHighlight(h);
    if (!set || !entry)
      continue;
    Point p = pixelForEntry(*set, *entry);
    // The stored pixel may date from before a zoom, pan or resize, so it is renewed before the
    // marker sees the highlight.
    h.pixel = p;
    if (!viewPort_->isInBoundsX(p.x))
      continue;
    marker_->refreshContent(entry, h);
    marker_->draw(context, p);
  }
}

void ChartViewBase::drawLegend(GraphicsContext& context) {
  if (!legend_.enabled)
    return;
  auto entries = legendEntries();
  if (entries.empty())
    return;
  graphics::Font font = legend_.font ? *legend_.font : chartFont(10);
  double lineHeight = font.lineHeight();
  double rowHeight = std::max(legend_.formSize, lineHeight);
  double y = bounds().height() - legend_.yOffset - rowHeight;
  double x = legend_.xOffset;
  for (const auto& e : entries) {
    // The form none takes no width, so the text moves up to the start; empty draws nothing but
    // keeps its space, which leaves the text aligned as if a form were there.
    LegendForm form = e.form == LegendForm::defaultForm ? legend_.form : e.form;
    double size = std::isnan(e.formSize) ? legend_.formSize : e.formSize;
    if (form != LegendForm::none) {
      if (form != LegendForm::empty && e.formColor) {
        context.setFillColor(*e.formColor);
        Rect r(x, y + (rowHeight - size) / 2, size, size);
        if (form == LegendForm::circle)
          context.fillEllipse(r);
        else if (form == LegendForm::line)
          context.fillRect(Rect(x, y + rowHeight / 2 - 1, size, 2));
        else
          context.fillRect(r);
      }
      x += size + legend_.formToTextSpace;
    }
    Size drawn = drawChartText(context, e.label, {x, y + (rowHeight - lineHeight) / 2},
                               TextAlignment::left, font, legend_.textColor);
    x += drawn.width + legend_.xEntrySpace;
  }
}

void ChartViewBase::drawDescription(GraphicsContext& context) {
  const ChartDescription& d = chartDescription;
  if (!d.enabled || d.text.empty())
    return;
  // A set position is used as it stands. Otherwise the text ends 10 points inside the plot's right
  // edge and 10 above its bottom: a width of 320 with a right offset of 20 puts its end at 290.
  Point at = d.position
                 ? *d.position
                 : Point{bounds().width() - viewPort_->offsetRight() - 10,
                         bounds().height() - viewPort_->offsetBottom() - 10 - d.font.lineHeight()};
  drawChartText(context, d.text, at, TextAlignment::right, d.font, d.textColor);
}

}  // namespace platform::charts
