// The label formatters of the blood-pressure and pulse graphs. The y-axis formatters answer empty
// text for every value but the few the graph wants labelled (grid lines, goals, averages), so a
// graph gets a handful of labels at exact positions on an otherwise unlabelled axis; a value is
// printed as the whole number below it. BloodPressureAxisLabelFormatter writes the x labels of the
// reading graph: the time, date or both of the reading at a position. Main thread, called by the
// chart while it draws.
//
// The goal formatters label the two goal lines; two goals 8 or less apart share one label: the
// first of the two lines asked for carries it and the other flag stays cleared for the life of
// the formatter (graphs build a new one whenever they lay out their axis).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "platform/charts/ChartAxis.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/oxygen/OxygenChartHelpers.h"

namespace platform::charts {
class ChartViewBase;
}

namespace vantaline {

// The value rounded down, as a decimal integer ("" for a value that is not finite).
std::string wholeNumberText(double value);

// The grid lines of the compressed graph: f where limitLineValue holds the value exactly.
class HistoryBloodPressureCompressedYAxisLabelFormatter
    : public compressedaxis::HistoryCompressedPulseYAxisLabelFormatter {
 public:
  HistoryBloodPressureCompressedYAxisLabelFormatter()
      : HistoryCompressedPulseYAxisLabelFormatter({}) {}
  double diastolicAverage = 0;
  double systolicAverage = 0;
  double averageValue = 0;
  double minMaxRange = 0;
};

using compressedaxis::HistoryCompressedPulseYAxisLabelFormatter;

// What the three goal formatters share: the two goals, the flags that merge close goal lines, and
// the label of a goal line.
class BloodPressureGoalLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  double diastolicGoal = 0;
  double systolicGoal = 0;
  bool systolicEnabled = true;
  bool diastolicEnabled = true;

  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;

 protected:
  // The label of a goal line at goal g.
  virtual std::string goalLabel(double goal, bool diastolic) const = 0;
  // The label of two merged lines asked for at the line of one goal (f, diastolic or not): by
  // default the other goal's label alone.
  virtual std::string mergedLabel(double f, bool valueIsDiastolic) const;
  // Any other value.
  virtual std::string otherLabel(double value) const = 0;
};

class HistoryBloodPressureCompressedYAxisLabelFormatterForGoals
    : public BloodPressureGoalLabelFormatter {
 public:
  double averageValue = 100;
  std::vector<double> limitLineValue;

 protected:
  std::string goalLabel(double goal, bool diastolic) const override;
  std::string otherLabel(double value) const override;
};

class HistoryBloodPressureExtendedYAxisLabelFormatterForGoals
    : public BloodPressureGoalLabelFormatter {
 public:
  double averageValue = 100;

 protected:
  std::string goalLabel(double goal, bool diastolic) const override;
  std::string otherLabel(double value) const override;
};

class BloodPressureHistoryYAxisLabelFormatterForGoals : public BloodPressureGoalLabelFormatter {
 public:
  BloodPressureHistoryYAxisLabelFormatterForGoals();
  std::string diastolicText;
  std::string systolicText;

 protected:
  std::string goalLabel(double goal, bool diastolic) const override;
  // Two lines: the other goal's label above the label of f.
  std::string mergedLabel(double f, bool valueIsDiastolic) const override;
  std::string otherLabel(double value) const override;
};

// f and three tabs at either average, "def_avg" and three tabs at their mean.
class HistoryBloodPressureExtendedYAxisLabelFormatter
    : public platform::charts::AxisValueFormatter {
 public:
  double diastolicAverage = 80;
  double systolicAverage = 120;
  double averageValue = 100;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

// Every value: f and three tabs.
class HistoryPulseExtendedYAxisLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

// The averages with their prefixes: "chart_bp_dia_avg_prefix" f (six spaces after), then the
// systolic one.
class BloodPressureYAxisLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  double diastolicAverage = 0;
  double systolicAverage = 0;
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

// Every value: f and eight spaces.
class PulseYAxisLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

// The x labels of the reading graph: the reading at the position (x truncated) of dataSource,
// its time ("time"), date ("date", the region's month-and-day form) or both on two lines,
// at the reading's own offset in the app language. Empty off the x axis, outside the list and
// for a reading deleted from the database.
class BloodPressureAxisLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit BloodPressureAxisLabelFormatter(std::weak_ptr<platform::charts::ChartViewBase> chart,
                                           bool isXaxis = true)
      : chart(std::move(chart)), isXaxis(isXaxis) {}

  std::weak_ptr<platform::charts::ChartViewBase> chart;
  bool isXaxis;
  XValueFormat valueFormat = XValueFormat::time;
  std::optional<std::vector<BloodPressure>> dataSource;

  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

}  // namespace vantaline
