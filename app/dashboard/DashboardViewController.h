// DashboardViewController: the home screen, as far as notifications lead to it. When it is set up
// it makes WQNotifications the centre's delegate and applies the analytics opt-in state; it opens
// a vital's tile for a notification (posting "dashboardTileSelected" with the tile's code), and
// each time it is shown it takes the navigation that notifications left in user defaults
// ("tabToLoadAfterNotification", "navigateToMedicationAfterLogin", "showInsightDashboardScreen",
// the report of a report-ready notice) and, 0.6 s after it is shown or after
// "InAppMessageNotificationReceived", shows the web service's in-app message while
// "showInAppMessage" is set. Main thread only.
#pragma once

#include <optional>

#include "base/ReportNotificationInfo.h"
#include "dashboard/DashboardTilesView.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class DashboardViewController : public BaseViewController, public DashboardTilesViewDelegate {
 public:
  static constexpr int bloodPressureTile = 101;
  static constexpr int cardioTile = 104;
  static constexpr int weightTile = 107;
  static constexpr int temperatureTile = 109;
  static constexpr int oxygenTile = 110;

  ~DashboardViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  // --- The tile bar (DashboardViewControllerTiles.cpp) ---
  // The bar of vital tiles at the top; the screen is its delegate.
  std::shared_ptr<DashboardTilesView> dashBoardTilesView;
  // The bar's selection: the vital whose panel the screen shows.
  void didSelectTile(CustomTileButton& tile, int tileID, bool refresh) override;
  // --- End of the tile bar ---

  // Unless a tutorial overlay is shown: posts "dashboardTileSelected" with the tile code of the
  // type (medication and appointment reminders open no tile) and removes
  // "tabToLoadAfterNotification".
  void openTab(ReminderType type);

  // The tile selected last.
  int selectedTile = bloodPressureTile;
  // The reports opened from report-ready notices, last first taken.
  std::optional<ReportNotificationInfo> openedReport;

  // --- Banners on the dashboard (DashboardViewControllerBanners.cpp) ---
  // Leaving the screen with a pairing-unmatched announcement pending or on show (or an error
  // banner up) takes the banner off and keeps the announcement pending; any other banner is
  // hidden.
  void viewWillDisappear(bool animated) override;
  // The target of "PairingUnmatchedNotificationReceived": hides the pop-up on show, runs the
  // banner's dismissal steps and opens the connected devices.
  void pairingUnmatchedNotificationReceived();
  // --- End of the banners on the dashboard ---

 private:
  // Reads the bundle's tile lists again and places the bar.
  void setUpTilesView();
  // Reloads the bar and watches the user's settings with the view model the reload made.
  void reloadTilesView();

  // Coming on screen: the pending pairing-unmatched banner, unless the partner-account banner or
  // an in-app message is waiting.
  void showPendingPairingUnmatchedBanner();
  void observePairingUnmatched();
  platform::NotificationCenter::Token pairingUnmatchedObserver_;

  void takeDeferredNavigation();
  void showInAppMessageLater();
  platform::NotificationCenter::Token inAppObserver_;
};

}  // namespace vantaline
