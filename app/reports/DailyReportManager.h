// DailyReportManager: the daily report's one instance; presents the daily report screen. Main
// thread only.
#pragma once

namespace vantaline {

class DailyReportManager {
 public:
  static DailyReportManager& shared();

  // The daily report screen (storyboard "DailyReport", "DailyReportViewController") full screen
  // inside a new BaseNavigationController, presented animated from the key window's root screen;
  // nothing without one.
  void presentDailyReport();

  // Whether a daily report waits to be shown: the daily report's pop-up has a screen to present.
  bool hasPendingDailyReport() const;
};

}  // namespace vantaline
