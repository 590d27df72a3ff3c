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
#include "dashboard/DashboardViewModel.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "dashboard/overview/OverviewRepositionMeasurementsView.h"
#include "dashboard/overview/SnapshotView.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/afib/IrregularHeartbeatDetectedAlertView.h"
#include "vitals/weight/DashboardMuscleFatView.h"
#include "vitals/weight/DashboardWeightBaseView.h"
#include "vitals/weight/DashboardWeightViewDelegate.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class BloodPressureDashboardBaseView;
class EKGBaseView;
class TemperatureDashboardView;

class DashboardViewController : public BaseViewController,
                                public DashboardTilesViewDelegate,
                                public OverviewDelegate,
                                public SnapshotDelegate,
                                public RepositionMeasurementDelegate,
                                public DashboardWeightViewDelegate,
                                public DashboardWeightExtendedViewDelegate,
                                public IrregularHeartbeatDetectedAlertViewActionDelegate,
                                public CustomAlertViewActionDelegate {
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

  // --- Fields and steps of the screen's other parts, until they land ---
  static constexpr int extendedOverviewTile = 99;
  static constexpr int bloodPressureEKGTile = 102;
  static constexpr int muscleFatTile = 108;
  std::shared_ptr<BloodPressureDashboardBaseView> bloodPressureDashboardView;
  std::shared_ptr<EKGBaseView> ekgBloodPressureView;
  std::shared_ptr<TemperatureDashboardView> temperatureDashboardView;
  bool isRotationRequired = true;
  int currentTileIndex = 100;
  bool changeOrientationAfterVideo = false;
  bool shouldShowTutorials = true;
  bool checkInsightAndMedicationNotification = true;
  void handleOrientationChange() {}
  void showInsightsAndMedication() {}
  void tutorialOverlayEnded() {}
  void observe(const std::string&, std::function<void(DashboardViewController&)>) {}
  void stopObserving(const std::string&) {}
  // --- End of the fields of the screen's other parts ---

  // Reading actions, alert answers and tutorials
  // --- (DashboardViewControllerActions.cpp, DashboardViewControllerTutorial.cpp) ---
  // The tags of the pop-ups this screen answers. The delete confirmation has a tag of its own, so
  // that no other untagged pop-up (the blood-oxygen recording's Bluetooth pop-up) deletes a
  // reading.
  static constexpr int bluetoothPermissionTag = 51;
  static constexpr int autoSyncChangeTag = 52;
  static constexpr int cardiogramCloudTag = 53;
  static constexpr int transferUnsuccessfulTag = 54;
  static constexpr int deviceRepairTag = 102;
  static constexpr int watchVideoTag = 1001;
  static constexpr int manualSyncResultTag = 1002;
  static constexpr int deleteConfirmationTag = 1003;
  static constexpr int pairingFailureTag = 6021;
  static constexpr int pairingFailureOtherTag = 6022;
  // The reading a delete request is about; kept until it was deleted.
  std::optional<BloodPressure> selectedBPData;
  DashboardViewModel dashboardViewModel;
  // "addNoteAction": the analytics action, then the note pop-up for the notification's reading.
  void addNoteAction(const platform::Notification& notification);
  // The note pop-up (200 characters); saving stores the note, uploads the blood-pressure readings
  // and reloads the tile; a note that could not be stored is reported to the user.
  void showAddNotePopUp(const BloodPressure& reading);
  // "deleteReadingAction": the reading becomes selectedBPData and the confirmation shows.
  void deleteReadingAction(const platform::Notification& notification);
  // Marks selectedBPData deleted, uploads and reloads the tile; a failed mark changes nothing.
  void deleteSelectedReading();
  // A transfer of the device of that local name retried (resyncDevice).
  void initiateResync(const std::string& localName);
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  // With "isDeleteCloudDataAPICallRequired" set: asks again to delete the user's cloud data under
  // the loading overlay; only a successful answer clears the flag.
  void deletePendingCloudData();
  // The watch-type monitor's introduction video, full screen.
  void presentWatchIntroVideo();
  // The selected tile's tutorial overlays: all steps (help) or the unseen ones (data). Nothing
  // while an overlay shows, with another screen on top, for a tile without a tutorial or when the
  // database cannot be opened (logged).
  void showDashboardTutorial(TutorialFetchType fetchType);
  void tutorialHelpAction();
  // Whether the tile's tutorial action was recorded since the last tile selection; the selection
  // clears every tile's mark.
  static bool isTutorialTracked(int tile);
  static void clearTutorialTrackedFlags();

 private:
  std::shared_ptr<CustomAlertViewActionDelegate> alertDelegate();
  void saveNotes(const std::string& text, const BloodPressure& reading);
  void openConnectedDevices();
  void enableCloudForCardiogram();
  void profileUploadedForCardiogram(const platform::Dictionary& response);
  void showBloodPressureTutorial(TutorialFetchType fetchType);
  void showTemperatureTutorial(TutorialFetchType fetchType, platform::db::Database& database);
  void observeTutorialOverlayEnd();

 public:
  // --- End of reading actions, alert answers and tutorials ---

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
