// SleepHistorySleepAnalysisGraphViewController: one night in detail, shown in landscape only: the
// night graph of the dashboard over the night's chart entries from its start, and the total sleep
// line. Closing it calls dismissViewBlock when the screen it lies over handed one; otherwise it is
// dismissed (a phone then turns back to portrait). Built in code; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/BaseViewController.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace vantaline {

class SleepGraphView;

// "total_sleep_time_value_label" then "7def_hrs 5def_min" ("%d%@ " for hours above 0, "%d%@" for
// minutes above 0); "--" after the label without both parts.
std::string sleepAnalysisTotalText(const SleepDetailsViewModel* night);

class SleepHistorySleepAnalysisGraphViewController : public BaseViewController {
 public:
  static constexpr const char* identifier = "SleepHistorySleepAnalysisGraphViewController";

  std::shared_ptr<platform::ui::View> graphContainerView;
  std::shared_ptr<platform::ui::LayoutConstraint> graphBottomConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphTopConstraint;
  std::shared_ptr<platform::ui::Label> totalSleepTimeValueLabel;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<SleepDetailsViewModel> sleepDetailsViewModel;
  std::vector<ChartDataEntry> sleepDataChartEntries;
  std::optional<platform::Date> sleepStartTime;
  int timezone = 0;
  std::function<void()> dismissViewBlock;
  std::shared_ptr<SleepGraphView> sleepGraphView;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override { return false; }
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;

  void closeAnalysis();
};

}  // namespace vantaline
