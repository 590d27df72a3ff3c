// What a line chart draws, read back for a test: each data set's points by its label, the circle
// colours each set has, and the highlighted values (each drawn with its value bubble).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/LineChartView.h"

namespace apptest {

// Each data set by its label: x -> y of its points.
using DrawnPoints = std::map<std::string, std::map<double, double>>;

inline DrawnPoints drawnPoints(const platform::charts::LineChartView& chart) {
  DrawnPoints drawn;
  auto data = chart.data();
  EXPECT_TRUE(data);
  if (!data)
    return drawn;
  for (size_t i = 0; i < data->dataSetCount(); ++i) {
    auto set = data->dataSet(i);
    EXPECT_TRUE(set);
    if (!set)
      continue;
    auto& points = drawn[set->label];
    for (const auto& entry : set->entries())
      points[entry->x] = entry->y;
  }
  return drawn;
}

// How many circle colours each data set has, by its label.
inline std::map<std::string, size_t> circleColorCounts(
    const platform::charts::LineChartView& chart) {
  std::map<std::string, size_t> counts;
  if (auto data = chart.data())
    for (size_t i = 0; i < data->dataSetCount(); ++i)
      if (auto set = std::dynamic_pointer_cast<platform::charts::LineDataSet>(data->dataSet(i)))
        counts[set->label] = set->circleColors.size();
  return counts;
}

// The highlighted values as (data set, x, y), in the chart's order.
inline std::vector<std::tuple<int, double, double>> highlightedValues(
    const platform::charts::LineChartView& chart) {
  std::vector<std::tuple<int, double, double>> out;
  for (const auto& highlight : chart.highlighted())
    out.emplace_back(highlight.dataSetIndex, highlight.x, highlight.y);
  return out;
}

}  // namespace apptest
