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
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "dashboard/overview/OverviewRepositionMeasurementsView.h"
#include "dashboard/overview/SnapshotView.h"
#include "devices/catalogue/CustomDeviceSelectionView.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/afib/IrregularHeartbeatDetectedAlertView.h"
#include "vitals/weight/DashboardMuscleFatView.h"
#include "vitals/weight/DashboardWeightBaseView.h"
#include "vitals/weight/DashboardWeightViewDelegate.h"

namespace vantaline {

class BloodPressureDashboardBaseView;

class DashboardViewController : public BaseViewController,
                                public DashboardTilesViewDelegate,
                                public OverviewDelegate,
                                public SnapshotDelegate,
                                public RepositionMeasurementDelegate,
                                public DashboardWeightViewDelegate,
                                public DashboardWeightExtendedViewDelegate,
                                public IrregularHeartbeatDetectedAlertViewActionDelegate,
                                public CustomAlertViewActionDelegate,
                                public CustomDeviceOptionsViewDelegate {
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

  // --- The daily overview below the tile bar (DashboardViewControllerOverview.cpp) ---
  // Made when the screen loads, reloaded each time it is shown.
  std::shared_ptr<OverviewDashboardBaseView> overView;
  // Above the card collection (the standard overview): the switch of its reposition mode.
  std::shared_ptr<OverviewRepositionMeasurementsView> overViewRepositionMeasurementView;
  std::shared_ptr<OverviewDashboardBaseView> repositionOverview() override { return overView; }
  // The panel of a switched-off vital, whose button leads to the app settings.
  std::shared_ptr<DisabledView> disabledView() override;
  // --- End of the daily overview ---

  // --- ECG recording from the dashboard (DashboardViewControllerEKG.cpp) ---
  // The ECG view shows the combined blood-pressure and ECG monitor ("DASHBOARD_BP_EKG_SCREEN"
  // for analytics; "DASHBOARD_EKG_SCREEN" otherwise).
  bool isBPAndEKGView = false;
  // Set while a screen that needs its own orientation is up.
  bool forceChangeOrientation = false;
  // Observes "ekgDeviceChanged" and "ekgSettingsChanged" (once each), then opens the device list
  // when no recorder is chosen or the combined monitor's recorder has no paired monitor, the
  // transfer alert while the combined monitor's readings are transferred, else the recording.
  void takeEKGReading();
  void showEKGRecording();
  void showEKGDeviceListView();
  void showEKGSettings();
  // From the recording screen: close it, then 0.3 s later ask for the device list or settings.
  void ekgDeviceListAction();
  void ekgSettingsOptionsAction();
  void manageOrientationWithIsOrientationRequired(bool required) {
    forceChangeOrientation = required;
  }
  // --- End of ECG recording ---

  // --- The partner-app pop-up (DashboardViewControllerBloodPressure.cpp) ---
  // Only while the blood-pressure tile is selected: the irregular-heartbeat pop-up, with this
  // screen as its delegate.
  void showIrregularHeartbeatDetectedAlert();
  // Shows the activity indicator and asks the web service for a partner session token.
  void requestSivaroSession(SessionCompletion completion) override;
  // Stops the indicator; with a session token opens the partner page when the system can open
  // it (a page that cannot be opened is recorded with the crash reporter without its address,
  // which carries the token); a failed answer shows its message when it has one.
  void openSivaro(const platform::Dictionary& response) override;
  // --- End of the partner-app pop-up ---

  // --- The weight cards (DashboardViewControllerWeight.cpp) ---
  // Made when the screen loads, shown while the weight tile is selected.
  std::shared_ptr<DashboardWeightBaseView> dashboardWeightView;
  std::shared_ptr<DashboardMuscleFatView> muscleFatView;
  // The previous weight handed to the manual entry screen last.
  std::optional<double> pendingPreviousWeightReading;
  void reloadWeightViews(bool isManual);
  void showAddWeight(std::optional<double> previousWeightReading) override;
  void showEditGoal() override;
  void showDiscardedReadings() override;
  void showMyDiary(const Weight& reading) override;
  void showUnderstandWeightReadings() override;
  // After a manual save: both cards reload (the extended card with the manual flag).
  void weightReadingAdded();
  bool isGraphInFullScreen() const override { return isGraphInFullScreen_; }
  void setGraphInFullScreen(bool on) override { isGraphInFullScreen_ = on; }
  // With the dashboard (or the ECG monitor or combined-device result) on top: the tab and
  // navigation bars follow isGraphInFullScreen.
  void applyFullScreenGraphState() override;
  // On a phone: both bars hidden or shown.
  void setBarsHidden(bool hidden) override;
  void layoutRootViewNow() override;
  // Gives the goals screen its view type and delegate; the shell installs it (the goals screen
  // lives beside this folder).
  static std::function<void(platform::ui::ViewController&,
                            const std::shared_ptr<DashboardViewController>&)>&
  goalsScreenSetUp();
  // --- End of the weight cards ---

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

  // Start-up dialogs and sync control
  // --- Start-up checks, dialogs and pop-ups (DashboardViewControllerStartup.cpp) ---
  static constexpr int bluetoothPermissionAlertTag = 51;
  static constexpr int autoSyncChangeDialogTag = 52;
  static constexpr int sivaroNonCloudAlertTag = 53;
  // Once per load: the automatic-sync change dialog (US users with automatic-sync devices, tag
  // 52) or else the location permission screen; then the location change alert.
  void checkAutoSyncAndLocationChanges();
  // The no-network pop-up for data waiting for upload.
  void showNoNetworkPopup();
  // The first device stored under "showAutoSyncFailedPopUpForDevices" whose model is known, one
  // per call.
  void showAutoSyncFailedPopupIfNeeded();
  // With the dashboard on top: the next pop-up of the pop-up list 0.5 s later (a pop-up that
  // reports its dismissal asks for the next one then); with none due, the tutorial check.
  void showNextPopup();
  // The insights after sign-in, else the medication tab after sign-in.
  void showInsightsAndMedication();
  void showMedicationNotificationBadge();
  // Whether the dashboard tutorial overlay may start now: no daily report waiting, no pairing
  // flow returning, no insight or after-sign-in navigation pending.
  bool canShowTutorials() const;
  void showTutorialsIfNeeded();
  // "TakeCardiogramReading": the partner cardiogram, or the non-cloud alert (tag 53).
  void startSivaroCardiogram();
  void showSivaroNonCloudAlert();
  void showDeviceLoadingError();
  // Set when the tutorial check should run once no pop-up is due.
  bool shouldShowTutorials = false;
  // The answers of the dashboard's tagged pop-ups.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  // Takes the loading overlay off the screen's view.
  void stopLoadingIndicator();
  bool isTutorialOverlayOnBloodPressureTile() const;
  // --- Sync control and refresh (DashboardViewControllerSync.cpp) ---
  // The refresh button (unless older-app data is being transferred) and, with showHelp, the
  // tutorial help button.
  void updateRightBarButtons(bool showHelp);
  void refreshAction() override;
  void performManualSync();
  void syncSingleDevice(bool isSyncing, const std::vector<ConnectedDevice>& devices);
  // "vitalSyncCompleted" after a refresh: stops observing it, reloads the tiles and cancels the
  // measurement reminder's sync action.
  void vitalRefreshCompleted();
  // The device picked in the device-selection pop-up.
  void deviceSelected(bool isSyncing, const ConnectedDevice& device) override;
  void syncSelectedDevice(const ConnectedDevice& device, bool isSyncing);
  // The analytics names of a refresh on the tile: its action (none for the tiles that record
  // none) and its screen.
  static std::optional<std::pair<std::string, std::string>> refreshAnalytics(int tileID);
  // --- End of start-up dialogs and sync control ---

  // Pending: the screen's fields and steps that the life cycle brings.
  int currentTileIndex = 100;
  bool isRotationRequired = true;
  std::shared_ptr<BloodPressureDashboardBaseView> bloodPressureDashboardView;
  static bool hasPendingAfterLoginNavigation();
  void handleOrientationChange();
  void reloadAllTiles();
  void takeCardiogramNotification() { startSivaroCardiogram(); }

 private:
  // Reads the bundle's tile lists again and places the bar.
  void setUpTilesView();
  // Reloads the bar and watches the user's settings with the view model the reload made.
  void reloadTilesView();
  void setUpOverview();
  void setUpWeightViews();
  bool isGraphInFullScreen_ = false;
  std::shared_ptr<DisabledView> disabledView_;

  // Coming on screen: the pending pairing-unmatched banner, unless the partner-account banner or
  // an in-app message is waiting.
  void showPendingPairingUnmatchedBanner();
  void observePairingUnmatched();
  platform::NotificationCenter::Token pairingUnmatchedObserver_;

  void takeDeferredNavigation();
  void showInAppMessageLater();
  platform::NotificationCenter::Token inAppObserver_;
  platform::NotificationCenter::Token ekgDeviceObserver_;
  platform::NotificationCenter::Token ekgSettingsObserver_;
  std::string ekgScreenName() const;
  void presentEKGScreen(const std::shared_ptr<platform::ui::ViewController>& screen,
                        platform::ui::ModalPresentationStyle style,
                        std::function<void()> completion);
};

}  // namespace vantaline
