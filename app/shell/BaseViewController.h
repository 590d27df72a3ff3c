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
#include "medication/ReminderViewModel.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class View;
}
namespace platform::db {
class Database;
class Object;
}  // namespace platform::db

namespace vantaline {

class ConnectedDevice;
class DashboardTabBarViewController;

class BaseViewController : public platform::ui::ViewController {
 public:
  // --- Shared screen helpers (BaseViewControllerHelpers.cpp) ---
  // They act on the key window (or the app delegate's window), its root (the signed-in app's
  // DashboardTabBarViewController) and the top screen: topViewController() of the key window's
  // root. "After 0.6 s" is on the main queue; a delayed push keeps its screen until it runs.
  // Screens come from storyboards under their class name; another class there is skipped.

  // A new dashboard tab bar becomes the app delegate's window's root in a 0.5 s flip from the
  // left; nothing without an app delegate window.
  static void showDashboardAsRoot();
  // With the tab bar as the app delegate's window's root: rebuilds its tabs in a 0.5 s flip.
  static void returnToDashboardHome();
  // With the tab bar as the app delegate's window's root: rebuilds its tabs and selects the tab
  // titled "Profile" when there is one.
  static void showProfileTab();
  // The index of the key window's tab bar's tab (a BaseNavigationController) whose root screen has
  // exactly that title, tabs listed under "More" included; none without a key window, a tab bar
  // root or such a tab.
  static std::optional<size_t> tabIndex(const std::string& title);
  // "bluetooth_off_message", or "bluetooth_unauthorized_message" with the app's name put in.
  static std::string bluetoothStatusMessage(bool isUnauthorized);
  // Opens the app's page of the system settings.
  static void openAppSettings();
  // Dials the number when the phone can make calls and "tel://" with the number is a valid
  // address; otherwise the alert "no_phone_call_capability_message" ("def_ok").
  static void callPhoneNumber(const std::string& number);
  // Unless the user keeps data in the cloud: the allow-cloud-uploads screen, pushed without
  // animation on the top screen's navigation controller (after taking down the side menu).
  static void showAllowCloudUploadsIfNeeded();
  // The medication screen with a back button, pushed after 0.6 s.
  static void openMedicationScreen();
  // The shop, opened from outside its tab, pushed after 0.6 s.
  static void openShopScreen();
  // The extended report's information screen with a back button, pushed after 0.6 s; clears
  // "showPremiumReportAfterLogin".
  static void openPremiumReportInfo();
  // With an answered questionnaire (an ethnicity given): the report's period selection (view type
  // 1, back button) pushed after 0.6 s, clearing "showPremiumReportAfterLogin"; otherwise, and
  // when the database cannot be opened (logged), openPremiumReportInfo().
  static void openPremiumReport();
  // Pushes the screen on the top screen's navigation controller; nothing without one.
  static void pushOnTopScreen(const std::shared_ptr<platform::ui::ViewController>& screen,
                              bool animated);
  // A transfer from each watch of pairedWatchesForTransfer(), in its order (up to three).
  static void startWatchDataTransfer();
  // The newest active watch of this app paired for each watch model ("336", "592", "80", in that
  // order), at most one each; none when the database cannot be opened (logged).
  static std::vector<ConnectedDevice> pairedWatchesForTransfer();
  // True until 15 whole days have passed since "dateOfShowingDisableEKGWarning" (milliseconds
  // since 1970); true when it is missing or not an integer.
  static bool isWithinEKGWarningPeriod();
  // The signed-in user has no stored profile or one without a state.
  static bool isProfileStateMissing();
  // The selected country is in the country list with states.
  static bool selectedCountryHasStates();
  // No stored object of the object's kind has that primary key value. A kind without primary key
  // is a programming error.
  static bool isPrimaryKeyUnused(int64_t value,
                                 const platform::db::Object& object,
                                 platform::db::Database& database);
  // --- End of the shared screen helpers ---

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
};

// The key window's subview with tag 38482, made over the status-bar area when missing; nullptr
// without a key window.
std::shared_ptr<platform::ui::View> statusBarBackgroundView();

}  // namespace vantaline
