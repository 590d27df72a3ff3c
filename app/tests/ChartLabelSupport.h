// What a chart's axes show once drawn: the y axis' label texts (the empty ones left out), each
// with the height it stands at, and whether those heights are evenly spaced; the x axis' labels
// in view, and those drawn over each other; where the marker of the first highlight is drawn; and
// whether a line chart's first and last points stand clear of its axis texts; the bars and the
// bubbles of a drawn bar chart; the value tip's box of each highlighted value.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/GraphToolTips.h"
#include "platform/charts/BarChartView.h"
#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/ChartMarker.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/graphics/RecordingContext.h"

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

// The highlighted reading's tooltip, where it draws, leaves every plotted reading's point (its
// circle or icon, as the chart draws it) in sight, its own reading's too.
inline void expectTooltipHidesNoReading(const platform::charts::ChartViewBase& chart) {
  ASSERT_FALSE(chart.highlighted().empty()) << "a reading is highlighted";
  ASSERT_TRUE(chart.data());
  const auto box = drawnMarkerFrame(chart);
  ASSERT_FALSE(box.isEmpty());
  for (const auto& set : chart.data()->dataSets()) {
    const auto line = std::dynamic_pointer_cast<platform::charts::LineDataSet>(set);
    if (!line || !line->visible)
      continue;
    for (const auto& e : line->entries()) {
      double r = line->drawCirclesEnabled ? line->circleRadius : 0;
      if (e->icon && line->drawIconsEnabled)
        r = std::max(r, std::max(e->icon->size().width, e->icon->size().height) / 2);
      if (r <= 0)
        continue;
      const auto at = chart.pixelForValues(e->x, e->y, line->axisDependency);
      const double nx = std::clamp(at.x, box.minX(), box.maxX());
      const double ny = std::clamp(at.y, box.minY(), box.maxY());
      EXPECT_GE(std::hypot(at.x - nx, at.y - ny), r)
          << "the reading at " << at.x << "," << at.y << " under the tooltip " << box.minX() << ","
          << box.minY() << " " << box.width() << "x" << box.height();
    }
  }
}

// After a drawing: the first data set's first point, circle and all, stands right of the left
// axis' texts, its last point left of the plot's right end, and every point has its x label.
inline void expectPointsClearOfTheAxisTexts(const platform::charts::ChartViewBase& chart) {
  ASSERT_TRUE(chart.data() && !chart.data()->dataSets().empty());
  const auto set =
      std::dynamic_pointer_cast<platform::charts::LineDataSet>(chart.data()->dataSets().front());
  ASSERT_TRUE(set && set->entryCount() > 0);
  const auto& axis = *chart.leftAxis();
  const auto& plot = chart.viewPortHandler()->contentRect();
  const double textsEnd = plot.minX() - axis.xOffset;  // right-aligned there, outside the plot
  const auto at = [&](const platform::charts::EntryPtr& e) {
    return chart.pixelForValues(e->x, e->y, platform::charts::AxisDependency::left).x;
  };
  EXPECT_GT(at(set->entries().front()) - set->circleRadius, textsEnd) << "first point on the texts";
  EXPECT_LT(at(set->entries().back()) + set->circleRadius, plot.maxX()) << "last point cut";
  size_t labelled = 0;
  for (const auto& label : chart.xAxisLabelFrames())
    for (const auto& e : set->entries())
      if (!label.text.empty() && std::abs(label.frame.midX() - at(e)) < 1)
        ++labelled;
  EXPECT_EQ(labelled, set->entryCount()) << "a point without its label";
}

// One drawing of the chart: no point it draws as an image covers a text of the left axis
// ("120" under the first systolic point). Returns how many points were drawn.
inline size_t expectPointImagesClearOfTheAxisTexts(platform::charts::ChartViewBase& chart) {
  platform::graphics::RecordingContext ink(chart.bounds().size);
  chart.draw(ink, chart.bounds());
  const auto& axis = *chart.leftAxis();
  std::vector<platform::graphics::DrawingOperation> texts;
  for (const auto& text : ink.operations(platform::graphics::OperationKind::drawText))
    for (size_t i = 0; i < axis.entryCount(); ++i)
      if (!axis.label(i).empty() && text.text == axis.label(i)) {
        texts.push_back(text);
        break;
      }
  EXPECT_FALSE(texts.empty()) << "the axis draws its texts";
  const auto points = ink.operations(platform::graphics::OperationKind::drawImage);
  for (const auto& point : points) {
    if (point.visibleBounds.isEmpty())
      continue;
    for (const auto& text : texts)
      EXPECT_TRUE(point.visibleBounds.intersection(text.visibleBounds).isEmpty())
          << "the point at " << point.bounds.midX() << "," << point.bounds.midY()
          << " covers the axis text \"" << text.text << "\"";
  }
  return points.size();
}

// One drawing of the line chart: every point's circle stands at least `room` points right of
// the left axis' texts (the first reading's dot after "SYS AVG 120", not on its last letter).
// Returns how many circles were drawn.
inline size_t expectCirclesClearOfTheAxisTexts(platform::charts::ChartViewBase& chart,
                                               double room) {
  platform::graphics::RecordingContext ink(chart.bounds().size);
  chart.draw(ink, chart.bounds());
  const auto& axis = *chart.leftAxis();
  std::vector<platform::graphics::Rect> texts;
  for (const auto& text : ink.operations(platform::graphics::OperationKind::drawText))
    for (size_t i = 0; i < axis.entryCount(); ++i)
      if (!axis.label(i).empty() && text.text == axis.label(i)) {
        texts.push_back(text.bounds);
        break;
      }
  EXPECT_FALSE(texts.empty()) << "the axis draws its texts";
  std::vector<double> radii;
  if (chart.data())
    for (const auto& set : chart.data()->dataSets())
      if (auto line = std::dynamic_pointer_cast<platform::charts::LineDataSet>(set);
          line && line->drawCirclesEnabled)
        radii.push_back(line->circleRadius);
  size_t circles = 0;
  for (const auto& fill : ink.operations(platform::graphics::OperationKind::fill)) {
    const auto& box = fill.bounds;
    const bool circle = std::any_of(radii.begin(), radii.end(), [&](double r) {
      return std::abs(box.width() - 2 * r) < 1e-6 && std::abs(box.height() - 2 * r) < 1e-6;
    });
    if (!circle || fill.visibleBounds.isEmpty())
      continue;
    ++circles;
    for (const auto& text : texts)
      EXPECT_GE(box.minX() - text.maxX(), room)
          << "the point at " << box.midX() << "," << box.midY()
          << " beside the axis text ending at " << text.maxX();
  }
  return circles;
}

// What one drawing of a bar chart shows: the bars (the part inside the plot) and the boxes its
// marker fills in `bubbleColor` (the arrows left out), each left to right, and the texts drawn in
// `textColor`.
struct DrawnBarChart {
  std::vector<platform::graphics::Rect> bars;
  std::vector<platform::graphics::Rect> bubbles;
  std::vector<platform::graphics::DrawingOperation> texts;
};
inline DrawnBarChart drawnBarChart(platform::charts::BarChartView& chart,
                                   platform::graphics::Color bubbleColor,
                                   platform::graphics::Color textColor,
                                   double arrowHeight) {
  std::vector<platform::graphics::Color> barColors;
  if (auto data = chart.data())
    for (const auto& set : data->dataSets())
      barColors.insert(barColors.end(), set->colors.begin(), set->colors.end());
  platform::graphics::RecordingContext ink(chart.bounds().size);
  chart.draw(ink, chart.bounds());
  DrawnBarChart drawn;
  for (const auto& fill : ink.operations(platform::graphics::OperationKind::fill)) {
    if (fill.color == bubbleColor && fill.bounds.height() > arrowHeight)
      drawn.bubbles.push_back(fill.bounds);
    else if (std::find(barColors.begin(), barColors.end(), fill.color) != barColors.end() &&
             !fill.visibleBounds.isEmpty())
      drawn.bars.push_back(fill.visibleBounds);
  }
  for (const auto& text : ink.operations(platform::graphics::OperationKind::drawText))
    if (text.color == textColor)
      drawn.texts.push_back(text);
  const auto leftToRight = [](const auto& a, const auto& b) { return a.minX() < b.minX(); };
  std::sort(drawn.bars.begin(), drawn.bars.end(), leftToRight);
  std::sort(drawn.bubbles.begin(), drawn.bubbles.end(), leftToRight);
  return drawn;
}

// The drawn bars fill the plot: the room before the first and after the last is no wider than
// the gap between two bars, so no slot at either end stands empty. Bars of one x share a column.
inline void expectBarsFillThePlot(const platform::charts::BarChartView& chart,
                                  const DrawnBarChart& drawn) {
  std::vector<platform::graphics::Rect> columns;
  for (const auto& bar : drawn.bars)
    if (columns.empty() || bar.minX() >= columns.back().maxX())
      columns.push_back(bar);
  ASSERT_GE(columns.size(), 2u) << "two bars show the gap between bars";
  const double gap = columns[1].minX() - columns[0].maxX();
  const auto& plot = chart.viewPortHandler()->contentRect();
  EXPECT_LE(columns.front().minX() - plot.minX(), gap + 0.5) << "an empty slot before the first";
  EXPECT_LE(plot.maxX() - columns.back().maxX(), gap + 0.5) << "an empty slot after the last";
}

// The drawn bars stand one a slot of the plot's `slots` equal slots, all in view: each column
// centred on its slot, the n-th column on slot `at[n]` (counted from 0 at the left).
inline void expectBarsOnSlots(const platform::charts::BarChartView& chart,
                              const DrawnBarChart& drawn,
                              const std::vector<int>& at,
                              int slots) {
  std::vector<platform::graphics::Rect> columns;
  for (const auto& bar : drawn.bars)
    if (columns.empty() || bar.minX() >= columns.back().maxX())
      columns.push_back(bar);
  ASSERT_EQ(columns.size(), at.size()) << "one column a bar's day";
  const auto& plot = chart.viewPortHandler()->contentRect();
  const double slot = plot.width() / slots;
  for (size_t i = 0; i < columns.size(); ++i)
    EXPECT_NEAR(columns[i].midX(), plot.minX() + slot * (at[i] + 0.5), 1) << "column " << i;
}

// One bubble for each of `count` bars, each clear of its neighbours, each text whole inside one.
inline void expectBubblesApartAndWhole(const DrawnBarChart& drawn, size_t count) {
  ASSERT_EQ(drawn.bubbles.size(), count) << "one bubble per bar";
  for (size_t i = 1; i < drawn.bubbles.size(); ++i)
    EXPECT_LE(drawn.bubbles[i - 1].maxX(), drawn.bubbles[i].minX())
        << "bubble " << i << " overlaps";
  ASSERT_EQ(drawn.texts.size(), count);
  for (const auto& text : drawn.texts) {
    const auto& t = text.bounds;
    EXPECT_TRUE(std::any_of(drawn.bubbles.begin(), drawn.bubbles.end(),
                            [&](const auto& box) {
                              return box.minX() <= t.minX() && t.maxX() <= box.maxX() &&
                                     box.minY() <= t.minY() && t.maxY() <= box.maxY();
                            }))
        << text.text << " is cut";
    EXPECT_EQ(text.lineCount, 1 + std::count(text.text.begin(), text.text.end(), '\n'))
        << text.text << " wraps";
  }
}

// A highlighted value, the point it stands for and the box the chart's value tip draws for it.
struct HighlightedValueBox {
  double value = 0;
  platform::graphics::Point point;
  platform::ui::Rect box;
};

// The value tip's box of every highlighted value of the chart, in highlight order (none without a
// value tip).
inline std::vector<HighlightedValueBox> highlightedValueBoxes(
    platform::charts::ChartViewBase& chart) {
  std::vector<HighlightedValueBox> boxes;
  auto tip = std::dynamic_pointer_cast<vantaline::GraphToolTipBase>(chart.marker());
  EXPECT_TRUE(tip) << "the chart has a value tip";
  if (!tip)
    return boxes;
  for (const auto& h : chart.highlighted()) {
    const auto set = chart.data()->dataSet(size_t(h.dataSetIndex));
    const auto entry = chart.data()->entryForHighlight(h);
    EXPECT_TRUE(set && entry);
    if (!set || !entry)
      continue;
    const auto point = chart.pixelForValues(entry->x, entry->y, set->axisDependency);
    tip->refreshContent(entry, h);
    boxes.push_back({entry->y, point, tip->bubbleFor(point)});
  }
  return boxes;
}

}  // namespace apptest
