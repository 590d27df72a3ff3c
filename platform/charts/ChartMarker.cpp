#include "platform/charts/ChartMarker.h"

#include <algorithm>

#include "platform/charts/ChartViewBase.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::charts {

graphics::Point offsetKeptInChart(graphics::Point offset,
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
