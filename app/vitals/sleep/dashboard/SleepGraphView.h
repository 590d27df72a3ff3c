// SleepGraphView: one night as a line over its 5-minute positions (x; 0 is the lead-in before
// the first slot) against the four levels asleep, low movement, high movement and start or stop
// (y, 0 to 3), coloured from red at the top to purple at the bottom. The chart shows half the
// night at a time and pans sideways; a tap on a point below level 3 shows the time of that
// position. The x labels are times of day at the night's offset, in the user's 12- or 24-hour
// form, one every `labelPositionIndex` positions so that each has 50 points of room; the axis
// asks for labels only over the visible positions, so a night of any length costs the same per
// frame. A night without data shows the no-sleep view over the chart and takes no touches.
// Built in code as its nib would make it; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/GraphToolTips.h"
#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/charts/LineChartView.h"
#include "platform/charts/YAxisRenderer.h"
#include "platform/foundation/Date.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace vantaline {

class NoReadingsView;

// The time of a position: the start plus 5 minutes per position; now without a start.
platform::Date sleepGraphDate(const std::optional<platform::Date>& startTime, int64_t position);
// That time of day at the offset, in the user's 12- or 24-hour form.
std::string sleepGraphTimeText(platform::Date date, int timezone);

class SleepTimeAxixLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  SleepTimeAxixLabelFormatter(std::optional<std::vector<ChartDataEntry>> dataSource,
                              std::optional<platform::Date> sleepStartTime,
                              std::shared_ptr<const platform::charts::ViewPort> graphViewPort,
                              int timezone,
                              double graphScaling);

  // Every that many positions get a label for a night whose last position is lastX on a content
  // width of that many points at that zoom; none while the width gives no slot.
  static std::optional<int64_t> labelStride(double lastX, double contentWidth, double graphScaling);

  std::optional<std::vector<ChartDataEntry>> dataSource;
  std::optional<platform::Date> sleepStartTime;
  std::shared_ptr<const platform::charts::ViewPort> graphViewPort;
  double graphScaling = 1;
  double singleLabelMaximumWidth = 50;
  int64_t labelPositionIndex = 1;
  int timezone = 0;

  // Empty for any axis but an x axis.
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
  std::string label(double value, bool isXAxis);
};

class SleepQualityLevelAxisLabelFormatter : public platform::charts::AxisValueFormatter {
 public:
  SleepQualityLevelAxisLabelFormatter();
  // "asleep_label", "low_movement_label", "high_movement_label", "start_stop_label".
  std::vector<std::string> sleepQualityLabels;
  // Empty outside 0 to 3.
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;
};

// The level texts, left-aligned from the chart view's left edge.
class DashboardSleepGraphSleepQualityAxisRenderer : public platform::charts::YAxisRenderer {
 public:
  using YAxisRenderer::YAxisRenderer;
  void renderAxisLabels(platform::graphics::GraphicsContext& context) override;
};

class SleepGraphMarker : public GraphToolTipBase {
 public:
  using GraphToolTipBase::GraphToolTipBase;
  std::optional<platform::Date> startTime;
  int timezone = 0;
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
};

class SleepGraphView : public platform::ui::View, public platform::charts::ChartViewDelegate {
 public:
  static constexpr const char* purpleHex = "#7B70B1";
  static constexpr const char* redHex = "#ff0000";
  static constexpr const char* textHex = "#0A1F44";

  static std::shared_ptr<SleepGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 250));
  explicit SleepGraphView(platform::ui::Rect frame);

  std::shared_ptr<NoReadingsView> noSleepContentInformationView;
  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<platform::ui::Label> graphTitleLabel;

  std::vector<ChartDataEntry> sleepDataChartEntries;
  std::optional<platform::Date> sleepStartTime;
  int timezone = 0;
  bool showNoSleepDataView = false;
  double graphScaling = 2;

  void setUpChart();
  void update(std::vector<ChartDataEntry> entries,
              std::optional<platform::Date> startTime,
              bool isEmpty,
              int timeZone);
  std::shared_ptr<platform::charts::LineDataSet> makeDataSet() const;
  void configureXAxis();
  void configureYAxis();
  void applyNoDataState(bool isEmpty);
  void showMarker(const platform::charts::EntryPtr& entry, platform::charts::ChartViewBase& chart);

  void chartValueSelected(platform::charts::ChartViewBase& chart,
                          const platform::charts::EntryPtr& entry,
                          const platform::charts::Highlight& highlight) override;
  void layoutSubviews() override;

 private:
  void addQualityLevelLines(platform::charts::YAxis& axis);
  platform::ui::Size laidOutSize_;
};

}  // namespace vantaline
