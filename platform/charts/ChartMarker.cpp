#include "platform/charts/ChartMarker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::charts {

namespace {

struct Dot {
  graphics::Point centre;
  double radius = 0;
};

// The points the chart draws in its plot (circles and icons of its visible line sets), but the
// one at `own`; the largest drawn at `own` goes to `ownRadius`.
std::vector<Dot> otherDrawnPoints(const ChartViewBase& chart,
                                  graphics::Point own,
                                  double& ownRadius) {
  std::vector<Dot> dots;
  ownRadius = 0;
  auto data = chart.data();
  if (!data)
    return dots;
  const auto port = chart.viewPortHandler();
  for (const auto& set : data->dataSets()) {
    const auto* line = dynamic_cast<const LineDataSet*>(set.get());
    if (!line || !line->visible)
      continue;
    for (const auto& entry : line->entries()) {
      if (!entry)
        continue;
      double radius = 0;
      if (line->drawCirclesEnabled)
        radius = line->circleRadius;
      if (entry->icon && line->drawIconsEnabled)
        radius =
            std::max(radius, std::max(entry->icon->size().width, entry->icon->size().height) / 2);
      if (radius <= 0)
        continue;
      const graphics::Point p = chart.pixelForValues(entry->x, entry->y, line->axisDependency);
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !port->isInBoundsX(p.x))
        continue;
      if (std::abs(p.x - own.x) < 0.5 && std::abs(p.y - own.y) < 0.5) {
        ownRadius = std::max(ownRadius, radius);
        continue;
      }
      dots.push_back({p, radius});
    }
  }
  return dots;
}

bool covers(const Rect& box, const Dot& dot) {
  const double nx = std::clamp(dot.centre.x, box.minX(), box.maxX());
  const double ny = std::clamp(dot.centre.y, box.minY(), box.maxY());
  return std::hypot(dot.centre.x - nx, dot.centre.y - ny) < dot.radius;
}

graphics::Point offsetInside(graphics::Point offset,
                             graphics::Size size,
                             graphics::Point point,
                             const ChartViewBase* chart) {
  graphics::Point o = offset;
  double width = chart ? chart->bounds().size.width : 0;
  double height = chart ? chart->bounds().size.height : 0;
  // Across, the marker keeps to the plot between the axes: the chart's own edges often meet
  // the screen's, and the axis labels stand outside the plot.
  double left = 0, right = width;
  if (chart && chart->viewPortHandler()->hasChartDimensions()) {
    const auto& content = chart->viewPortHandler()->contentRect();
    left = std::max(0.0, content.minX());
    right = std::min(width, content.maxX());
  }
  if (point.x + o.x < left)
    o.x = left - point.x;
  else if (chart && point.x + size.width + o.x > right)
    o.x = std::max(left, right - size.width) - point.x;
  // A marker that stands above its point and has no room there turns below it, as far under the
  // point as it stood over it: pushed down, it would cover the point it names.
  const double below = -o.y - size.height;
  if (point.y + o.y < 0 && below >= 0 && (!chart || point.y + below + size.height <= height))
    o.y = below;
  else if (point.y + o.y < 0)
    o.y = -point.y;
  else if (chart && point.y + size.height + o.y > height)
    o.y = height - point.y - size.height;
  return o;
}

}  // namespace

// Kept inside the chart, a marker that covers another point the chart draws (a circle or icon
// of a line set) moves where it covers none, as near to its place as it can: first to the other
// side of its point, then reaching out to the right of the point, then to its left, above and
// below each; where every place covers some, higher above its point over the points it would
// cover, room allowing; else to the place covering fewest.
graphics::Point offsetKeptInChart(graphics::Point offset,
                                  graphics::Size size,
                                  graphics::Point point,
                                  const ChartViewBase* chart) {
  if (!chart || size.width <= 0 || size.height <= 0)
    return offsetInside(offset, size, point, chart);
  double ownRadius = 0;
  const auto dots = otherDrawnPoints(*chart, point, ownRadius);
  // A marker above or below its point keeps 2 points clear of the point as drawn (its circle or
  // icon), not only of its centre: one that reached over the point's ring would hide the value
  // it names.
  const double clearance = ownRadius > 0 ? ownRadius + 2 : 0;
  if (offset.y + size.height <= 0 && offset.y + size.height > -clearance)
    offset.y = -clearance - size.height;
  else if (offset.y >= 0 && offset.y < clearance)
    offset.y = clearance;
  const graphics::Point kept = offsetInside(offset, size, point, chart);
  // A place that hides the marker's own point (pushed onto it by the chart's edge) counts as
  // covering more than any other.
  const auto hidden = static_cast<std::ptrdiff_t>(dots.size()) + 1;
  const Dot ownDot{point, std::max(ownRadius, 0.5)};
  auto covered = [&](graphics::Point o) {
    const Rect box(point.x + o.x, point.y + o.y, size.width, size.height);
    const auto others =
        std::count_if(dots.begin(), dots.end(), [&](const Dot& d) { return covers(box, d); });
    return covers(box, ownDot) ? hidden + others : others;
  };
  // A marker standing above its point raised over the points it would cover at x, while the
  // chart has room above; nullopt without room.
  auto raised = [&](double x) -> std::optional<graphics::Point> {
    if (offset.y + size.height > 0)
      return std::nullopt;
    double y = offset.y;
    for (size_t round = 0; round <= dots.size(); ++round) {
      const Rect box(point.x + x, point.y + y, size.width, size.height);
      double top = y;
      for (const auto& d : dots)
        if (covers(box, d))
          top = std::min(top, d.centre.y - d.radius - 2 - point.y - size.height);
      if (top == y)
        return graphics::Point{x, y};
      if (point.y + top < 0)
        return std::nullopt;
      y = top;
    }
    return std::nullopt;
  };
  auto best = kept;
  auto fewest = covered(kept);
  if (fewest == 0)
    return kept;
  // The same gap to the point on its other side: above the point for a marker below it, below
  // for one above. Only a marker clear of its own point has such a side.
  std::vector<double> ys{offset.y};
  if (offset.y >= 0 || offset.y + size.height <= 0)
    ys.push_back(-offset.y - size.height);
  // Across: as asked, then reaching out to the right of the point, then to its left.
  const double reach = size.width / 25;
  const std::vector<double> xs{offset.x, -reach, reach - size.width};
  for (double x : xs)
    for (double y : ys) {
      const auto candidate = offsetInside({x, y}, size, point, chart);
      const auto count = covered(candidate);
      if (count < fewest) {
        fewest = count;
        best = candidate;
        if (count == 0)
          return best;
      }
    }
  // Every place beside the point covers some: higher above it, where the chart has room.
  for (double x : xs) {
    const double across = offsetInside({x, offset.y}, size, point, chart).x;
    if (const auto lifted = raised(across)) {
      const auto candidate = offsetInside(*lifted, size, point, chart);
      if (covered(candidate) == 0)
        return candidate;
    }
  }
  return best;
}

graphics::Size DrawnMarker::size() const {
  graphics::Size s = markerSize;
  if (image) {
    if (s.width == 0)
      s.width = image->size().width;
    if (s.height == 0)
      s.height = image->size().height;
  }
  return s;
}

graphics::Point DrawnMarker::offsetForDrawing(graphics::Point point) {
  auto chart = chartView();
  return offsetKeptInChart(markerOffset, size(), point, chart.get());
}

void DrawnMarker::draw(graphics::GraphicsContext& context, graphics::Point point) {
  if (!image)
    return;
  graphics::Point o = offsetForDrawing(point);
  graphics::Size s = size();
  context.drawImage(*image, Rect(point.x + o.x, point.y + o.y, s.width, s.height));
}

graphics::Point ViewMarker::offsetForDrawing(graphics::Point point) {
  auto chart = chartView();
  return offsetKeptInChart(markerOffset, size(), point, chart.get());
}

void ViewMarker::draw(graphics::GraphicsContext& context, graphics::Point point) {
  graphics::Point o = offsetForDrawing(point);
  layoutIfNeeded();
  context.saveGState();
  // drawHierarchy places the view at its frame's origin: cancel that, then move to the point.
  context.translateBy(point.x + o.x - frame().origin.x, point.y + o.y - frame().origin.y);
  drawHierarchy(context);
  context.restoreGState();
}

}  // namespace platform::charts
