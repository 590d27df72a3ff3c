// CardiogramCustomGraphView: the envelope of one partner cardiogram as a line over a fixed
// 60-second axis on an ECG-paper grid: solid light-grey lines each second, dashed ones each
// quarter second, labels "0s", "1s", ... under the trace. The envelope is spread evenly over the
// 60 s whatever its length; only visibleSeconds() of it are shown at once, the rest reached by
// dragging when enableScrollingOfGraph is on. Callers set cardiogramDataArray and
// enableScrollingOfGraph, then call configureInteraction() and configureChart(); an empty
// envelope is never configured. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartEntry.h"
#include "platform/ui/View.h"

namespace platform::charts {
class LineChartView;
class LineDataSet;
}  // namespace platform::charts

namespace platform::ui {
class LayoutConstraint;
}

namespace vantaline {

// Time-axis labels: the whole seconds of the value followed by "s"; the value axis: no text.
class CardiogramAxisLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  CardiogramAxisLabelFormatter(std::weak_ptr<platform::charts::LineChartView> chart, bool isXaxis)
      : chart(std::move(chart)), isXaxis(isXaxis) {}
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;

  std::weak_ptr<platform::charts::LineChartView> chart;
  bool isXaxis = true;
};

class CardiogramCustomGraphView : public platform::ui::View {
 public:
  static constexpr double quarterSecondLineWidth = 1;
  static constexpr double leftAxisLineWidth = 1;
  static constexpr double gridLineWidth = 1;
  static constexpr double traceLineWidth = 2;
  static constexpr double defaultVisibleSeconds = 8;
  static constexpr double dashLength = 3;
  static constexpr double dashPhase = 0;
  static constexpr double circleRadius = 8;
  static constexpr double axisGranularity = 1;
  static constexpr double extraRightOffset = 0;
  // Room between the last time label's end and the chart's right edge (its card's border).
  static constexpr double lastLabelClearance = 4;
  static constexpr double maxHighlightDistance = 0;
  static constexpr double pointsPerVisibleSecond = 50;
  static constexpr double quarterSecondLinesPerSecond = 4;
  static constexpr double timeAxisMaximum = 60.01;

  // The view with its chart loaded from the nib "CardiogramCustomGraphView".
  static std::shared_ptr<CardiogramCustomGraphView> create(platform::ui::Rect frame);
  explicit CardiogramCustomGraphView(platform::ui::Rect frame = {});

  void awakeFromNib() override;
  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewHeightConstant;
  bool enableScrollingOfGraph = false;
  std::vector<std::string> cardiogramDataArray;

  void layoutSubviews() override;
  void configureInteraction();
  void configureChart();
  double visibleSeconds() const;
  std::vector<platform::charts::EntryPtr> chartEntries() const;
  std::shared_ptr<platform::charts::LineDataSet> makeDataSet() const;
  void addQuarterSecondLimitLines();

 private:
  void loadContent();
};

// The order every holder follows: a chart in `frame`, given the envelope and configured only when
// the envelope is not empty, added to `host`; answers it.
std::shared_ptr<CardiogramCustomGraphView> addCardiogramChart(
    platform::ui::View& host,
    platform::ui::Rect frame,
    const std::vector<std::string>& envelope,
    bool scrolling);

}  // namespace vantaline
