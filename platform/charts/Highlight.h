// Highlight: a selected value of a chart: its x and y, the data set it belongs to, the y axis that
// set uses, and (once the chart has placed it) where it is drawn in the chart's coordinates.
// Highlights are made by touches and by highlightValue; two highlights are the same when they
// name the same x, y and data set.
#pragma once

#include <cmath>

#include "platform/graphics/Geometry.h"

namespace platform::charts {

enum class AxisDependency { left = 0, right = 1 };

struct Highlight {
  double x = NAN;
  double y = NAN;
  int dataSetIndex = 0;
  // The entry's index in a stacked entry; -1 for none (no stacks are drawn here).
  int dataIndex = -1;
  AxisDependency axis = AxisDependency::left;
  // The entry's position in the chart's coordinates.
  graphics::Point pixel{NAN, NAN};

  friend bool operator==(const Highlight& a, const Highlight& b) {
    return a.x == b.x && a.y == b.y && a.dataSetIndex == b.dataSetIndex &&
           a.dataIndex == b.dataIndex;
  }
};

}  // namespace platform::charts
