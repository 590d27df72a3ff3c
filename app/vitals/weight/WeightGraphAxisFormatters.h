// The value-axis formatters of the weight graphs. Each leaves nearly every label empty so that
// the axis shows only the weight goal (and, on the history graph, its grid values):
// - WeightGraphYAxisFormatter (compact dashboard graph): the goal on the value equal to the
//   goal's ceiling, as "<goal> \n<fixed-decimal goal text>";
// - WeightGraphExtendedYAxisFormatter (extended dashboard graph): the goal on every value within
//   value - 2 < goal <= value + 2, so two neighbouring values may both carry it;
// - HistoryWeightCompressedYAxisLabelFormatter (history graph): the goal on the value that rounds
//   like the goal, and the grid values that lie clear of the goal's band.
// With a "," decimal separator the first two write the goal text with ",".
// The dashboard graph's other formatters:
// - WeightGraphXAxisFormatter: the time, the date (the region's pattern) or both of the reading
//   at the value's index, at the reading's own offset;
// - BodyCompositionYAxisFormatter / BodyCompositionExtendedYAxisFormatter: the percentage rounded
//   down with "%" and 8 (compact) or 15 (extended) spaces; the extended one leaves negative values
//   empty. Values that are not finite or lie past the integer range give an empty label.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/weight/WeightGraphViewModel.h"

namespace vantaline {

class WeightGraphYAxisFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit WeightGraphYAxisFormatter(std::shared_ptr<WeightGraphViewModel> viewModel = nullptr)
      : viewModel(std::move(viewModel)) {}
  std::shared_ptr<WeightGraphViewModel> viewModel;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

class WeightGraphExtendedYAxisFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit WeightGraphExtendedYAxisFormatter(
      std::shared_ptr<WeightGraphViewModel> viewModel = nullptr)
      : viewModel(std::move(viewModel)) {}
  std::shared_ptr<WeightGraphViewModel> viewModel;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

class HistoryWeightCompressedYAxisLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  // The goal in the plotted unit (0 without one) and its text with the unit.
  double goalValue = 100;
  std::string goalValueString;
  // The values at which the graph drew grid lines.
  std::vector<double> limitLineValue;
  // Half-width of the band around the goal in which grid values stay unlabelled.
  double minMaxRange = 0;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

class WeightGraphXAxisFormatter : public platform::charts::AxisValueFormatter {
 public:
  WeightGraphXAxisFormatter(std::optional<std::vector<Weight>> dataSource, XValueFormat valueFormat)
      : dataSource(std::move(dataSource)), valueFormat(valueFormat) {}
  std::optional<std::vector<Weight>> dataSource;
  XValueFormat valueFormat;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

class BodyCompositionYAxisFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit BodyCompositionYAxisFormatter(std::shared_ptr<WeightGraphViewModel> viewModel = nullptr)
      : viewModel(std::move(viewModel)) {}
  std::shared_ptr<WeightGraphViewModel> viewModel;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

class BodyCompositionExtendedYAxisFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit BodyCompositionExtendedYAxisFormatter(
      std::shared_ptr<WeightGraphViewModel> viewModel = nullptr)
      : viewModel(std::move(viewModel)) {}
  std::shared_ptr<WeightGraphViewModel> viewModel;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

}  // namespace vantaline
