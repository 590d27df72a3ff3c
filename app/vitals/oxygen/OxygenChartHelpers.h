// Chart helpers of the compressed history graphs: the x-axis formatter that writes a
// position of the graph (a bucket date or a spacer) and the y-axis formatter that labels only the
// grid lines. Main thread.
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

// The x labels of a compressed graph: a bucket's hour ("all"), day (weekly, monthly) or month
// (yearly) at its own offset in the app language; a spacer or an index outside the positions
// has no label.
class HistoryBloodPressureCompressedAxisLabelFormatter
    : public platform::charts::AxisValueFormatter {
 public:
  std::weak_ptr<platform::charts::ChartViewBase> chart;
  bool isXaxis = true;
  bool valueFormat = false;
  std::vector<GraphPosition> dataSource;
  ReadingFetchType viewType = ReadingFetchType::all;
  platform::Calendar calendar = platform::Calendar::current();
  std::optional<int> vitalCategory;

  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;

  // A formatter of the chart's x axis, for the period type all and no positions yet.
  static std::shared_ptr<HistoryBloodPressureCompressedAxisLabelFormatter> forChart(
      const std::shared_ptr<platform::charts::ChartViewBase>& chart);
};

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
