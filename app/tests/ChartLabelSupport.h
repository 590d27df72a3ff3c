// What a chart's axes show once drawn: the y axis' label texts (the empty ones left out), each
// with the height it stands at, and whether those heights are evenly spaced; the x axis' labels
// in view, and those drawn over each other; where the marker of the first highlight is drawn.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartMarker.h"
#include "platform/charts/ChartViewBase.h"

namespace apptest {

struct DrawnAxisLabel {
  std::string text;
  double y = 0;
};

// The left axis' labels of the last drawing, lowest value first.
inline std::vector<DrawnAxisLabel> drawnLeftAxisLabels(
    const platform::charts::ChartViewBase& chart) {
  std::vector<DrawnAxisLabel> out;
  const auto& axis = *chart.leftAxis();
  for (size_t i = 0; i < axis.entryCount(); ++i) {
    const std::string& text = axis.label(i);
    if (text.empty())
      continue;
    out.push_back(
        {text,
         chart.pixelForValues(0, axis.entries()[i], platform::charts::AxisDependency::left).y});
  }
  return out;
}

// The x axis' labels of the last drawing that lie in the visible range, left to right.
inline std::vector<std::string> drawnXAxisLabels(const platform::charts::ChartViewBase& chart) {
  std::vector<std::string> out;
  const auto& axis = *chart.xAxis();
  for (size_t i = 0; i < axis.entryCount(); ++i) {
    const double x = axis.entries()[i];
    if (!axis.label(i).empty() && x >= chart.lowestVisibleX() - 1e-9 &&
        x <= chart.highestVisibleX() + 1e-9)
      out.push_back(axis.label(i));
  }
  return out;
}

// The x axis' drawn labels that stand over their right neighbour, as "left over right".
inline std::vector<std::string> overlappingXAxisLabels(
    const platform::charts::ChartViewBase& chart) {
  std::vector<std::string> out;
  std::vector<platform::charts::XAxisLabelFrame> shown;
  for (auto& label : chart.xAxisLabelFrames())
    if (!label.text.empty())
      shown.push_back(label);
  for (size_t i = 1; i < shown.size(); ++i)
    if (shown[i - 1].frame.maxX() > shown[i].frame.minX() + 0.5)
      out.push_back(shown[i - 1].text + " over " + shown[i].text);
  return out;
}

inline std::vector<std::string> labelTexts(const std::vector<DrawnAxisLabel>& labels) {
  std::vector<std::string> out;
  for (const auto& l : labels)
    out.push_back(l.text);
  return out;
}

// The gaps between neighbouring labels differ by less than a point.
inline bool evenlySpaced(const std::vector<DrawnAxisLabel>& labels) {
  for (size_t i = 2; i < labels.size(); ++i) {
    const double gap = labels[i - 1].y - labels[i].y;
    const double first = labels[0].y - labels[1].y;
    if (std::abs(gap - first) >= 1)
      return false;
  }
  return true;
}

// The rectangle, in the chart's coordinates, the marker takes when drawn for the first highlight
// of the last drawing; an empty one without a marker or a highlight.
inline platform::graphics::Rect drawnMarkerFrame(const platform::charts::ChartViewBase& chart) {
  const auto& marker = chart.marker();
  if (!marker || chart.highlighted().empty())
    return {};
  const auto point = chart.highlighted().front().pixel;
  const auto offset = marker->offsetForDrawing(point);
  const auto size = marker->size();
  return {point.x + offset.x, point.y + offset.y, size.width, size.height};
}

}  // namespace apptest
