// Chart helpers of the compressed history graphs: the y-axis formatter that labels only the grid
// lines. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartEntry.h"
#include "platform/foundation/Calendar.h"
#include "ui/HistoryDates.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace platform::charts {
class ChartViewBase;
}

namespace vantaline {

namespace compressedaxis {

// The y labels of a compressed graph: the whole number below the value when the value is one of
// limitLineValue, otherwise none.
class HistoryCompressedPulseYAxisLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit HistoryCompressedPulseYAxisLabelFormatter(std::vector<double> values)
      : limitLineValue(std::move(values)) {}
  std::vector<double> limitLineValue;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

}  // namespace compressedaxis

}  // namespace vantaline
