// BaseViewController: the base of the app's screens. Each time one is about to appear it records
// its screen view (WQAnalytics::trackScreenAppearance, with the screen below it in its navigation
// stack and checkRepeatedView). It can select the dashboard tab bar's reminders, medication and
// dashboard tabs; opening the dashboard tab for a notification is overridable. Main thread only.
//
// The theme over a screen's life: a loaded screen listens for "themeChange" until it goes away and
// then re-applies its theme (ThemeUtility::applyTheme); each time it is about to appear it styles
// itself, registers the themed views of its view, posts "themeChange" (every live screen and
// registered view restyles) and styles the screen then on top; when it is about to disappear it
// unregisters its views. The navigation bar has two styles: white
// (configureNavigationBarAppearance) and blue (setNavigationBarColored, whatever the flag); both
// colour the status-bar background view.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/ReportNotificationInfo.h"
#include "devices/pairing/PairingViewType.h"
#include "medication/ReminderViewModel.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class View;
}

namespace vantaline {

class DashboardTabBarViewController;

class BaseViewController : public platform::ui::ViewController {
 public:
  BaseViewController() = default;
  ~BaseViewController() override;

  // How a goal screen was reached: "HistoryAddGoalScreen", "HistorySleepAddGoalScreen",
  // "HistoryActivityAddGoalScreen" or "DashBoardEditGoalScreen" (empty otherwise).
  std::string checkRepeatedView;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  virtual void themeChangeAction();

  // White bar: tint "#ffffff", no shadow or background image, "#0A1F44" Lato-Regular 15 titles,
  // a clear status-bar background and the same as the bar's appearance.
  virtual void configureNavigationBarAppearance();
  // Blue bar: opaque, tint "#0168B5", white Lato-Regular 15 titles, a "#0168B5" status-bar
  // background; the same for both flag values.
  virtual void setNavigationBarColored(bool colored);
  // Installs an appearance of that background (clear shadow, no shadow image) and title
  // attributes (white Lato-Regular 15 when none) as the bar's standard and scroll-edge ones.
  void applyNavigationBarAppearance(
      std::optional<platform::graphics::Color> backgroundColor,
      std::optional<platform::graphics::TextAttributes> titleAttributes = std::nullopt);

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

  // Opens the remote patient monitoring programme's device list (storyboard "Pairing") with the
  // flow, the position of the device to pair and where it was opened (Profile for halvernEdit).
  // Nothing without a navigation controller. The edit flow at position 0, without such a list on
  // the stack, presents it full screen in a new navigation controller; otherwise it is pushed.
  void showHalvernDevicesList(PairingFromView viewType,
                              PairingViewType pairingType,
                              int deviceIndex);
};

// The key window's subview with tag 38482, made over the status-bar area when missing; nullptr
// without a key window.
std::shared_ptr<platform::ui::View> statusBarBackgroundView();

}  // namespace vantaline
