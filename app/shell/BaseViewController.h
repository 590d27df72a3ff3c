// BaseViewController: the base of the app's screens. Each time one is about to appear it records
// its screen view (WQAnalytics::trackScreenAppearance, with the screen below it in its navigation
// stack and checkRepeatedView). It can select the dashboard tab bar's reminders, medication and
// dashboard tabs; opening the dashboard tab for a notification is overridable. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "analytics/ReportNotificationInfo.h"
#include "medication/ReminderViewModel.h"
#include "platform/ui/ViewController.h"

namespace vantaline {

class DashboardTabBarViewController;

class BaseViewController : public platform::ui::ViewController {
 public:
  // How a goal screen was reached: "HistoryAddGoalScreen", "HistorySleepAddGoalScreen",
  // "HistoryActivityAddGoalScreen" or "DashBoardEditGoalScreen" (empty otherwise).
  std::string checkRepeatedView;

  void viewWillAppear(bool animated) override;

  // Selects the tab of the dashboard tab bar that holds the reminders screen.
  void openRemindersTab();
  // Selects the medication tab and, with showToday, its today page.
  void openMedicationTab(bool showToday);
  // Selects the dashboard tab, pops its stack to its root without animation and, when the
  // dashboard is then on top, opens the tile of the type. The report is not used here.
  virtual void openDashboardTab(ReminderType type,
                                const std::optional<ReportNotificationInfo>& reportInfo);
  // The medication screen shows its today page.
  virtual void showTodayPage() {}

  // The dashboard tab bar the screen is in, or nullptr.
  DashboardTabBarViewController* dashboardTabBar() const;
};

}  // namespace vantaline
