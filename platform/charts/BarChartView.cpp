/*
 * Draws bars, their value texts and their highlights for the visible x range, and widens the axis
 * to fit the outer bars. Bars and highlights share barRect, so a highlight covers its bar exactly,
 * and drawValues places its text from the same rectangle.
 */
#include "platform/charts/BarChartView.h"

#include <algorithm>
#include <cmath>

#include "platform/charts/ChartDrawing.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::charts {

using graphics::GraphicsContext;

// The fallback of 0.85 applies when the chart has no data or data that is not BarData.
double BarChartView::barWidth() const {
  auto bars = barData();
  return bars ? bars->barWidth : 0.85;
}

std::pair<double, double> BarChartView::dataXRange() const {
  if (!data())
    return {0, 0};
  double half = barWidth() / 2;
  return {data()->xMin() - half, data()->xMax() + half};
}

// The max and min with zero make one corner lie on the zero line for either sign: with width 0.8,
// an entry at x 2 and y -3 spans 1.6 to 2.4 and 0 to -3. Standardizing turns a negative width or
// height positive after the change to pixels.
Rect BarChartView::barRect(const ChartDataSet& set, const ChartEntry& entry) const {
  auto t = transformer(set.axisDependency);
  double half = barWidth() / 2;
  Point a = t->pixelForValues(entry.x - half, std::max(entry.y, 0.0));
  Point b = t->pixelForValues(entry.x + half, std::min(entry.y, 0.0));
  return Rect(a.x, a.y, b.x - a.x, b.y - a.y).standardized();
}

void BarChartView::drawData(GraphicsContext& context, double fromX, double toX) {
  if (!data())
    return;
  double half = barWidth() / 2;
  for (const auto& set : data()->dataSets()) {
    if (!set->visible)
      continue;
    // Widened by half a bar so that a bar centred outside the range but reaching into it is drawn:
    // with width 0.8 and fromX 10, the bar at 9.7 ends at 10.1.
    auto range = set->indexRange(fromX - half, toX + half);
    if (!range)
      continue;
    // Both ends of the range are included, hence the <=.
    for (size_t i = range->first; i <= range->second; ++i) {
      const ChartEntry& e = *set->entries()[i];
      context.setFillColor(set->color(i));
      context.fillRect(barRect(*set, e));
      if (set->drawIconsEnabled && e.icon && !e.icon->isEmpty()) {
        Point p = pixelForEntry(*set, e);
        Size s = e.icon->size();
        context.drawImage(*e.icon, Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height));
      }
    }
  }
}

void BarChartView::drawValues(GraphicsContext& context, double fromX, double toX) {
  if (!data() || !drawingValuesAllowed())
    return;
  for (const auto& set : data()->dataSets()) {
    if (!set->visible || !set->drawValuesEnabled)
      continue;
    // Not widened as in drawData: a text sits at the bar's centre, so it is left out when that
    // centre is outside the range.
    auto range = set->indexRange(fromX, toX);
    if (!range)
      continue;
    graphics::Font font = set->valueFont ? *set->valueFont : chartFont(7);
    for (size_t i = range->first; i <= range->second; ++i) {
      const ChartEntry& e = *set->entries()[i];
      Rect r = barRect(*set, e);
      drawValueText(context, e.y, r.midX(), r.minY() - 4.5, font, set->valueTextColor);
    }
  }
}

void BarChartView::drawHighlighted(GraphicsContext& context) {
  if (!data())
    return;
  for (const auto& h : highlighted()) {
    // Null if the index finds no set or the set is not a BarDataSet; such a highlight is skipped.
    auto set = std::dynamic_pointer_cast<BarDataSet>(data()->dataSet(size_t(h.dataSetIndex)));
    auto entry = data()->entryForHighlight(h);
    // A clear highlight colour leaves the bar in its own colour; only its alpha would be replaced.
    if (!set || !entry || !set->highlightEnabled || set->highlightColor.alpha <= 0)
      continue;
    context.setFillColor(set->highlightColor.withAlpha(set->highlightAlpha));
    context.fillRect(barRect(*set, *entry));
  }
}

// Ignores the height, so a touch well above a short bar still picks it.
double BarChartView::touchDistance(Point touch, Point entry) const {
  return std::abs(touch.x - entry.x);
}

}  // namespace platform::charts
