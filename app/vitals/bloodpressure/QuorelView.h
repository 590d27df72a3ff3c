// QuorelView: the sizes of the pop-up that lists the single measurements of a Quorel reading.
// Every row is 30 high; the view adds 170 on the dashboard and 110 from the history, where a
// reading without single measurements gives no view at all (height 0).
#pragma once

#include <cstddef>

namespace vantaline {

class QuorelView {
 public:
  static constexpr double rowHeight = 30;
  static constexpr double dashboardExtraHeight = 170;
  static constexpr double historyExtraHeight = 110;
  static constexpr double dashboardHeaderHeight = 80;
  static constexpr double historyHeaderHeight = 60;

  // The view's height for `subReadings` single measurements.
  static constexpr double viewHeight(size_t subReadings, bool isViewForHistory) {
    if (!isViewForHistory)
      return rowHeight * static_cast<double>(subReadings) + dashboardExtraHeight;
    return subReadings == 0 ? 0 : rowHeight * static_cast<double>(subReadings) + historyExtraHeight;
  }
  static constexpr double headerHeight(bool isViewForHistory) {
    return isViewForHistory ? historyHeaderHeight : dashboardHeaderHeight;
  }
};

}  // namespace vantaline
