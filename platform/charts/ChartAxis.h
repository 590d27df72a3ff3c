// Chart axes. AxisBase holds what the x axis and both y axes share: the axis line, grid lines,
// labels (font, colour, offsets, count, granularity, formatter), the range (automatic or set)
// and limit lines. computeEntries(min, max) places the label values over a range the chart
// passes in (the visible one), a round step apart (1, 2, 2.5, 5 or 10 times a power of ten near
// range / label count, at least the granularity) unless the count is forced, and asks the value
// formatter once for each; drawing and width measuring read those texts back (label(i)), so a
// formatter is asked once per entry per frame.
// A formatter's text may hold line breaks: each line is drawn under the one before.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/charts/Highlight.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace platform::charts {

class AxisBase;

// The system font at `size` points, the chart's default for texts.
graphics::Font chartFont(double size);

class AxisValueFormatter {
 public:
  virtual ~AxisValueFormatter() = default;
  virtual std::string stringForValue(double value, const AxisBase& axis) = 0;
};

// Numbers with as many decimals as the label interval needs.
class DefaultAxisValueFormatter : public AxisValueFormatter {
 public:
  std::string stringForValue(double value, const AxisBase& axis) override;
};

// An axis scale of round, evenly spaced ticks: from `minimum` to `maximum` every `step`.
struct RoundScale {
  double minimum = 0;
  double maximum = 0;
  double step = 0;
  // minimum, minimum + step, ... up to maximum (none for a scale without a step).
  std::vector<double> ticks() const;
};

// What a round scale must hold.
struct RoundScaleRequest {
  // The values the scale must show (with any room the caller wants already added).
  double low = 0;
  double high = 0;
  // At most this many steps between the lowest and the highest tick (at least 1).
  int maxIntervals = 5;
  // The smallest step; every step is a whole multiple of it (0: any round step).
  double granularity = 0;
  // Bounds a scale never passes: a percentage's 100, a weight's 0.
  std::optional<double> floor;
  std::optional<double> ceiling;
};

// The scale whose step is the smallest of 1, 2, 2.5 and 5 times a power of ten (2.5 only where
// it is a whole multiple of the granularity) that spans low to high in at most maxIntervals
// steps; its bounds are the step's multiples at or below low and at or above high, kept within
// floor and ceiling. A range of no size is widened by one granularity (or one) on each side;
// values that are not finite give an empty scale.
RoundScale roundScale(const RoundScaleRequest& request);

enum class LimitLabelPosition { leftTop, leftBottom, rightTop, rightBottom };

// A line across the chart at one value of an axis (horizontal on a y axis, vertical on the x
// axis), with an optional label.
class LimitLine {
 public:
  explicit LimitLine(double limit, std::string label = "")
      : limit(limit), label(std::move(label)) {}
  double limit;
  std::string label;
  bool drawLabelEnabled = true;
  LimitLabelPosition labelPosition = LimitLabelPosition::rightTop;
  graphics::Color lineColor = graphics::Color::rgba(237 / 255.0, 91 / 255.0, 91 / 255.0);
  double lineWidth = 2;
  std::vector<double> lineDashLengths;
  double lineDashPhase = 0;
  std::optional<graphics::Font> valueFont;  // absent: the system font at 13 points
  graphics::Color valueTextColor = graphics::Color::black();
  double xOffset = 13;
  double yOffset = 5;
  // Widths are kept between 0.2 and 12 points.
  void setLineWidth(double width);
};

class AxisBase {
 public:
  AxisBase();
  virtual ~AxisBase() = default;

  bool enabled = true;

  bool drawAxisLineEnabled = true;
  graphics::Color axisLineColor = graphics::Color::white(0.5);
  double axisLineWidth = 0.5;
  std::vector<double> axisLineDashLengths;
  double axisLineDashPhase = 0;

  bool drawGridLinesEnabled = true;
  graphics::Color gridColor = graphics::Color::white(0.75);
  double gridLineWidth = 0.5;
  std::vector<double> gridLineDashLengths;
  double gridLineDashPhase = 0;

  bool drawLabelsEnabled = true;
  graphics::Font labelFont = chartFont(10);
  graphics::Color labelTextColor = graphics::Color::black();
  double xOffset = 5;
  double yOffset = 5;

  bool centerAxisLabelsEnabled = false;
  // Unforced label values lie on entryOrigin + k x interval (0: on the interval's multiples).
  double entryOrigin = 0;
  // Extra room before the lowest and after the highest value, in axis units (x axis).
  double spaceMin = 0;
  double spaceMax = 0;

  bool drawLimitLinesBehindDataEnabled = false;

  // Granularity: the smallest step between labels; setting it turns it on.
  double granularity() const { return granularity_; }
  void setGranularity(double g);
  bool granularityEnabled = false;

  // Label count, kept between 2 and the maximum label count (25 unless raised); forced counts
  // place exactly that many labels evenly over the range.
  int labelCount() const { return labelCount_; }
  void setLabelCount(int count, bool force = false);
  bool forceLabelsEnabled = false;
  int axisMaxLabels() const { return maxLabels_; }
  void setAxisMaxLabels(int count);

  // The range: set, or computed from the data (with the spaces).
  double axisMinimum() const { return axisMinimum_; }
  double axisMaximum() const { return axisMaximum_; }
  double axisRange() const { return axisRange_; }
  void setAxisMinimum(double v);
  void setAxisMaximum(double v);
  void resetCustomAxisMin() { customMin_ = false; }
  void resetCustomAxisMax() { customMax_ = false; }
  bool isAxisMinCustom() const { return customMin_; }
  bool isAxisMaxCustom() const { return customMax_; }
  virtual void calculate(double dataMin, double dataMax);

  std::shared_ptr<AxisValueFormatter> valueFormatter() const { return formatter_; }
  // nullptr restores the default formatter.
  void setValueFormatter(std::shared_ptr<AxisValueFormatter> formatter);

  const std::vector<std::shared_ptr<LimitLine>>& limitLines() const { return limitLines_; }
  void addLimitLine(std::shared_ptr<LimitLine> line);
  void removeLimitLine(const LimitLine* line);
  void removeAllLimitLines() { limitLines_.clear(); }

  // The label values last computed, their texts and where they are drawn (the centred values
  // when labels are centred).
  const std::vector<double>& entries() const { return entries_; }
  const std::vector<double>& centeredEntries() const { return centered_; }
  size_t entryCount() const { return entries_.size(); }
  const std::string& label(size_t index) const;
  double interval() const { return interval_; }
  int decimals() const { return decimals_; }
  void computeEntries(double min, double max);

  // Size of a label text in the label font (measured once per text and font).
  graphics::Size labelSize(const std::string& text) const;
  // The size of the widest and tallest of the current labels.
  graphics::Size longestLabelSize() const;

 protected:
  double axisMinimum_ = 0, axisMaximum_ = 0, axisRange_ = 0;
  bool customMin_ = false, customMax_ = false;

 private:
  double granularity_ = 1;
  int labelCount_ = 6;
  int maxLabels_ = 25;
  std::shared_ptr<AxisValueFormatter> formatter_;
  std::vector<std::shared_ptr<LimitLine>> limitLines_;
  std::vector<double> entries_;
  std::vector<double> centered_;
  std::vector<std::string> labels_;
  double interval_ = 0;
  int decimals_ = 0;
  mutable std::unordered_map<std::string, graphics::Size> sizes_;
  mutable std::optional<graphics::Font> sizesFont_;
};

enum class XAxisLabelPosition { top, bottom, bothSided, topInside, bottomInside };

class XAxis : public AxisBase {
 public:
  XAxis();
  XAxisLabelPosition labelPosition = XAxisLabelPosition::top;
  bool avoidFirstLastClippingEnabled = false;
  void calculate(double dataMin, double dataMax) override;
};

enum class YAxisLabelPosition { outsideChart, insideChart };

class YAxis : public AxisBase {
 public:
  explicit YAxis(AxisDependency dependency = AxisDependency::left);
  AxisDependency axisDependency() const { return dependency_; }
  YAxisLabelPosition labelPosition = YAxisLabelPosition::outsideChart;
  double minWidth = 0;
  double maxWidth = INFINITY;
  // Room above and below the data, as a fraction of the data's range.
  double spaceTop = 0.1;
  double spaceBottom = 0.1;
  bool drawZeroLineEnabled = false;
  graphics::Color zeroLineColor = graphics::Color::white(0.5);
  double zeroLineWidth = 1;
  bool drawTopYLabelEntryEnabled = true;
  bool drawBottomYLabelEntryEnabled = true;

  void calculate(double dataMin, double dataMax) override;
  // The width the axis takes beside the content: its widest label and the x offset on both sides,
  // within minWidth and maxWidth; 0 with labels inside the chart or the axis off.
  double requiredWidth() const;

 private:
  AxisDependency dependency_;
};

}  // namespace platform::charts
