// DashboardViewController: the home screen of the signed-in app, the first tab of the main tab
// bar. Below the strip of vital tiles it holds one content view per vital (overview, blood
// pressure, blood pressure with ECG, partner cardiogram, activity, sleep, weight, muscle and fat,
// temperature, blood oxygen), the insight strip, the placeholder of a switched-off vital and the
// migration progress bar. Loading sets up the views, the bar buttons, the communication library
// (automatic transfer restarts from here) and the app-wide observers; each appearance refreshes
// every tile and takes the navigation notifications left behind. Every observer is registered
// once per name. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ReportNotificationInfo.h"
#include "dashboard/DashboardTilesView.h"
#include "dashboard/DashboardViewModel.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "dashboard/overview/OverviewRepositionMeasurementsView.h"
#include "dashboard/overview/SnapshotView.h"
#include "devices/catalogue/CustomDeviceSelectionView.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "ecg/cardiogram/CardiogramViewController.h"
#include "insights/InsightView.h"
#include "medication/ReminderViewModel.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PreviewController.h"
#include "reports/PremiumReportViewModel.h"
#include "reports/ReportHistoryViewModel.h"
#include "screen/BaseViewController.h"
#include "screen/DataTransferDelegate.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/CustomAlertView.h"
#include "vitals/activity/ActivityDashboardBaseView.h"
#include "vitals/activity/ActivityDashboardViewProtocols.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/afib/IrregularHeartbeatDetectedAlertView.h"
#include "vitals/bloodpressure/dashboard/AddReadingViewController.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardView.h"
#include "vitals/bloodpressure/dashboard/ReadingsView.h"
#include "vitals/bloodpressure/diary/BloodPressureOnboardingViewController.h"
#include "vitals/oxygen/AddManualOxygenViewController.h"
#include "vitals/temperature/AddManualTemperatureViewController.h"
#include "vitals/temperature/TemperatureDashboardView.h"
#include "vitals/weight/DashboardMuscleFatView.h"
#include "vitals/weight/DashboardWeightBaseView.h"
#include "vitals/weight/DashboardWeightViewDelegate.h"
// Navigation and guided flows
#include "data/EKGRecord.h"
#include "devices/mydevices/MyDevicesScenes.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/sleep/SleepDetailsBaseView.h"

namespace platform::db {
class Database;
}

namespace platform::ui {
class LayoutConstraint;
class TransitionCoordinator;
}  // namespace platform::ui

namespace vantaline {

class BloodPressureDashboardBaseView;
class CardiogramDashboardBaseView;
class CustomBarButton;
class DashboardOxygenBaseView;
class EKGBaseView;
class BloodPressureWithEKGViewDelegate;
class HorizontalProgressView;
class InsightView;
class TemperatureDashboardView;

class DashboardViewController : public BaseViewController,
                                public DashboardTilesViewDelegate,
                                public OverviewDelegate,
                                public SnapshotDelegate,
                                public RepositionMeasurementDelegate,
                                public DashboardWeightViewDelegate,
                                public DashboardWeightExtendedViewDelegate,
                                public ActivityDashboardViewProtocols,
                                public ActivityDashboardExtendedViewProtocols,
                                public IrregularHeartbeatDetectedAlertViewActionDelegate,
                                public BloodPressureLatestReadingViewDelegate,
                                public DashboardOxygenViewDelegate,
                                public SleepDetailsProtocols,
                                public ProductIntroVideoViewControllerProtocol,
                                public ConnectivityManagerTransferDelegate,
                                public DataTransferDelegate,
                                public CustomAlertViewActionDelegate,
                                public CustomDeviceOptionsViewDelegate,
                                public BloodPressureDashboardViewDelegate,
                                public platform::ui::PreviewControllerDataSource,
                                public platform::ui::PreviewControllerDelegate,
                                public DownloadReportDelegate,
                                public ReportHistoryViewModelDelegate,
                                // Tile requests and the migration (DashboardViewControllerRequests)
                                public InsightViewActionDelegate,
                                public TemperatureStandardViewDelegate,
                                public ReadingsViewDelegate,
                                public AddReadingViewControllerDelegate,
                                public AddManualOxygenViewControllerDelegate,
                                public AddManualTemperatureViewControllerDelegate,
                                public BloodPressureOnboardingDelegate,
                                public TDGlobalMigrationObserver,
                                public TDGlobalDataManagerProtocol {
 public:
  static constexpr int bloodPressureTile = 101;
  static constexpr int cardioTile = 104;
  static constexpr int weightTile = 107;
  static constexpr int temperatureTile = 109;
  static constexpr int oxygenTile = 110;

  static constexpr int extendedOverviewTile = 99;
  static constexpr int overviewTile = 100;
  static constexpr int bloodPressureEKGTile = 102;
  static constexpr int ekgTile = 103;
  static constexpr int activityTile = 105;
  static constexpr int sleepTile = 106;
  static constexpr int muscleFatTile = 108;
  // Height of the insight strip when shown.
  static constexpr double insightStripHeight = 55;

  DashboardViewController();
  ~DashboardViewController() override;

  // --- Life cycle (DashboardViewControllerLifecycle.cpp) ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  // Leaving the screen with a pairing-unmatched announcement pending or on show (or an error
  // banner up) takes the banner off and keeps the announcement pending; any other banner is
  // hidden. Observers of the visible screen are removed.
  void viewWillDisappear(bool animated) override;
  // The app's notification switches, when one is on while the master switch is off: the master
  // switch goes on (the record is saved unsynced). Nothing without the user's settings record.
  void enableNotificationSwitchIfNeeded();
  // A premium report, medication or rewards screen waits to open after sign-in.
  static bool hasPendingAfterLoginNavigation();
  // Clears "appInBackground" (then insights and medication 0.5 s later) and starts or stops the
  // transfer animation by the connectivity's syncing state.
  void checkBackgroundAndTransferAnimation();

  // Outlets of the scene, made when the screen loads.
  std::shared_ptr<InsightView> insightsView;
  std::shared_ptr<platform::ui::View> vitalsView;
  std::shared_ptr<platform::ui::LayoutConstraint> insightViewHeight;
  std::shared_ptr<BloodPressureDashboardBaseView> bloodPressureDashboardView;
  std::shared_ptr<EKGBaseView> ekgBloodPressureView;
  // The activity tile of the region's form.
  std::shared_ptr<ActivityDashboardBaseView> activityDashboardView;
  // The sleep tile of the region's form.
  std::shared_ptr<SleepDetailsBaseView> sleepDetailsDashboardView;
  std::shared_ptr<TemperatureDashboardView> temperatureDashboardView;
  std::shared_ptr<DashboardOxygenBaseView> dashboardOxygenView;
  std::shared_ptr<CardiogramDashboardBaseView> dashboardCardiogramView;
  std::shared_ptr<platform::ui::View> topView;
  std::shared_ptr<platform::ui::LayoutConstraint> dashboardContinerViewTopSpaceConstraint;
  std::shared_ptr<HorizontalProgressView> tdGlobalMigrationProgressView;
  std::shared_ptr<platform::ui::LayoutConstraint> tdGlobalMigrationProgressViewHeight;
  // The partner heart-rhythm app's tile model; it holds no state.
  const SivaroViewModel sivaroViewModel{};

  bool isRotationRequired = true;
  // The selected tile's id (99-110); the overview until the strip reports a selection.
  int currentTileIndex = overviewTile;
  bool changeOrientationAfterVideo = false;
  bool isBpTileSelected = false;
  bool shouldShowTutorials = true;
  bool checkInsightAndMedicationNotification = true;
  bool backFromPairingInstructionsUrl = false;
  // The last insight banner shown: message id, title and description.
  struct InsightInfo {
    std::string messageId;
    std::string messageTitle;
    std::string messageDesc;
  };
  std::optional<InsightInfo> insightInfo;
  // --- End of the life cycle ---

  // --- Tile reloading and notification routing (DashboardViewControllerReload.cpp) ---
  // Every content view reloads, then the insight strip.
  void reloadAllTiles();
  void reloadOverviewContent();
  void reloadOverview() { reloadOverviewContent(); }
  // After a download of partner cardiograms: the tiles strip offers what is stored now, and the
  // overview and every content view reload.
  void refreshAfterPartnerDownload();
  virtual void reloadViewMedication();
  void reloadBPView();
  virtual void reloadCardiogramView(const platform::Notification& notification);
  virtual void handleAppEnterInForeground();
  void handleAppAboutToTerminate();
  void handleAFibDetectExploration();
  void navigateToSivaroTile();
  // A tapped notification: the dashboard tab at its root and the type's tile, then the report.
  void openDashboardTab(ReminderType type,
                        const std::optional<ReportNotificationInfo>& reportInfo) override;
  // Unless a tutorial overlay is shown: posts "dashboardTileSelected" with the tile id of the
  // type (medication and appointment reminders open no tile) and removes
  // "tabToLoadAfterNotification".
  void openTab(ReminderType forNotificationType);
  void loadTabAfterNotification();
  void insightsUpdated() { updateInsightStrip(); }
  void updateInsightStrip();
  void showInsight(int forTile);
  void layoutInsightView(int forTile);
  void checkFirstReadings();
  void checkReminderAndPPWAlert(bool force);
  // A report-ready notice: the report is kept for the report screens.
  // --- End of tile reloading ---

  // --- Transfer handling and animation (DashboardViewControllerTransfer.cpp) ---
  // The screen is the connectivity's transfer delegate and its own data-transfer delegate from
  // its load on. While a transfer runs the refresh button is disabled and its image turns once a
  // second; the turn lives on the image's layer under dataTransferAnimationKey. A start always
  // begins a new turn at angle 0 and a stop always ends it (there is no count of transfers); both
  // take effect on the main queue after the call, in the order of the calls. Every stop posts
  // "scanDeviceForDataTransferFailed" once.
  static constexpr const char* dataTransferAnimationKey = "DataTransferAnimation";
  static constexpr double dataTransferAnimationDuration = 1.0;
  void startTransferAnimation();
  void stopTransferAnimation();
  // The refresh button of the navigation bar; none while it is not offered.
  std::shared_ptr<CustomBarButton> refreshBarButton();
  // Transfer results. A success runs the first-readings check; failures are only logged (the
  // base screen tells the user).
  void onTransferSuccess() override;
  void onTransferFailureWithError(const platform::Error& error) override;
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override;
  // Resets the rate-the-app count of successful transfers for a failure of transfer type 0 with
  // an error other than 6030 and 6029, once the account is 30 days old.
  void onTransferFailureWith(int64_t transferDataType, const platform::Error& error) override;
  // "dataTransferSyncStatusNotifyAction": the first device's result under "error" is a failure
  // when it holds an error, nothing when it holds none; anything else is a success.
  void onSyncStatus(const platform::Notification& notification);
  // "dataTransferStopAction": the base screen's handling (which calls the delegate below), the
  // log line, then the animation stops.
  void stopDataTransferNotificationListener(const platform::Notification& notification) override;
  // The end of a transfer operation: the syncing state cleared (or the animation stopped), the
  // tutorial decision, every tile reloaded unless the details carry an error, then the upload of
  // what was stored (the changed readings when the transfer read all records).
  void stopSyncDataTransferWithTransferOperationDetails(
      const std::optional<platform::Dictionary>& details) override;
  void updateSyncDataTransfer() override { checkBackgroundAndTransferAnimation(); }
  void notifyUserSyncDataTransfer() override;
  // Action methods: the animation stopped and every tile reloaded; the sample data of a debug
  // build stored as if transferred (nothing in other builds).
  void stopDataTransferNotification();
  void mockTransferData();
  // --- End of transfer handling and animation ---

  // --- Start-up checks, dialogs and pop-ups (DashboardViewControllerStartup.cpp) ---
  void checkAutoSyncAndLocationChanges();
  void showNoNetworkPopup();
  void showAutoSyncFailedPopupIfNeeded();
  void showNextPopup();
  void showInsightsAndMedication();
  void showMedicationNotificationBadge();
  void showTutorialsIfNeeded();
  // The target of "PairingUnmatchedNotificationReceived": hides the pop-up on show, runs the
  // banner's dismissal steps and opens the connected devices.
  void pairingUnmatchedNotificationReceived();
  void takeCardiogramNotification() { startSivaroCardiogram(); }
  void startSivaroCardiogram();
  void showSivaroNonCloudAlert();
  void configErrorNotification(const platform::Notification& notification);
  void showDeviceLoadingError();
  // --- End of start-up checks ---

  // --- Sync control and refresh (DashboardViewControllerSync.cpp) ---
  void refreshAction() override { performManualSync(); }
  void performManualSync();
  void syncSingleDevice(bool isSyncing, const std::vector<ConnectedDevice>& devices);
  void vitalRefreshCompleted();
  void updateRightBarButtons(bool showHelp);
  // From load to teardown: the end of a download of vital data that stored records (the full
  // sync after the sign-in, a reachable network) reloads the tiles while the screen is on top,
  // so downloaded readings show without a Sync tap.
  void observeVitalSyncEnd();
  void vitalSyncEnded();
  platform::NotificationCenter::Token vitalSyncEndObserver_;
  // The count of stored download pages at the last reload by a sync's end.
  uint64_t downloadPagesShown_ = 0;
  // --- End of sync control ---

  // --- Orientation and full-screen graph (DashboardViewControllerOrientation.cpp) ---
  bool shouldAutorotate() override { return canAutorotate(); }
  bool prefersStatusBarHidden() override { return isStatusBarHidden(); }
  void viewDidLayoutSubviews() override;
  bool canAutorotate();
  bool isStatusBarHidden();
  void handleOrientationChange() override;
  void updateContainerTopSpace();
  void resetOrientationAndReloadEkgView(const platform::Notification& notification);
  // --- End of orientation ---

  // --- Banners on the dashboard (DashboardViewControllerBanners.cpp) ---
  void runAfterBannerDelay(std::function<void(DashboardViewController&)> step);
  void scheduleInsightNotificationBanner();
  void showInsightNotificationBanner();
  void scheduleZLTBanner();
  void showZLTBannerIfNeeded();
  void scheduleInAppMessage();
  void showInAppMessageIfNeeded();
  void schedulePairingInstructions();
  void openPairingInstructionsIfNeeded();
  void scheduleMigratedUserBanner();
  void showMigratedUserBanner();
  void postZLTNotification();
  void postMessageNotification();
  void tutorialOverlayEnded();
  void notificationBannerDismissed();
  void checkTDMigrationStatus();
  // --- End of the banners on the dashboard ---

  // --- The tile bar (DashboardViewControllerTiles.cpp) ---
  // The bar of vital tiles at the top; the screen is its delegate.
  std::shared_ptr<DashboardTilesView> dashBoardTilesView;
  // The bar's selection (a tap or code): the tutorial overlays end, every content is hidden and
  // the tile's own comes to the front, or the placeholder of its kind for a switched-off vital;
  // the tile's content
  // reloads (the blood-pressure tile with `refresh`), its analytics are recorded (the
  // blood-pressure tile's once per visit), the insight strip, the bar buttons and the
  // orientation lock follow (every orientation on the sleep and muscle-and-fat tiles, portrait
  // otherwise). An unknown id leaves every content hidden and records nothing.
  void didSelectTile(CustomTileButton& tile, int tileID, bool refresh) override;
  void showActivityContent();
  void showSleepContent();
  // After a screen opened from the selected tile was closed: the ECG, activity, sleep, weight or
  // muscle-and-fat tile reloads; the others change nothing.
  void refreshCurrentTile();
  // The goals screen opened from a tile closes through the navigation controller, then the
  // selected tile reloads; nothing without a navigation controller.
  void dismissGoalsViewController();
  void reloadSleepAfterAutoSleepChange();
  // The sleep view of the region's form shows the latest night again.
  void reloadSleepContent();
  // The sleep views: the tablet's graph fills the sleep tile (only while it is the current
  // tile); the phone's graph takes the screen; the automatic-sleep and goal screens.
  void expandSleepGraph(bool expanded) override;
  void showSleepGraphFullScreen(bool fullScreen) override;
  void editAutoSleep() override { showAutoSleepSettings(); }
  void editSleepGoal() override { showEditGoal(); }
  // After a manual save: the weight card of the region's layout reloads (the extended card with
  // the manual flag).
  void reloadWeightAfterManualEntry();

 private:
  void selectOverviewTile();
  void selectBloodPressureTile(bool refresh);
  // The card of the region's weight layout; a card of another kind is left alone.
  void reloadWeightCard(bool isManualReadingAdded);
  void reloadActivityContent();

 public:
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
  // Shows the activity indicator and asks the web service for a partner session token.
  void requestSivaroSession(SessionCompletion completion) override;
  // The session answer handed over with this screen as presenter (openSivaroApp below).
  void openSivaro(const platform::Dictionary& response) override;
  // --- End of the partner-app pop-up ---

  // --- The weight cards (DashboardViewControllerWeight.cpp) ---
  // Made when the screen loads, each shown while its tile (weight, muscle and fat) is selected.
  std::shared_ptr<DashboardWeightBaseView> dashboardWeightView;
  std::shared_ptr<DashboardMuscleFatView> muscleFatView;
  // The previous weight handed to the manual entry screen last.
  std::optional<double> pendingPreviousWeightReading;
  void reloadWeightViews(bool isManual);
  void showAddWeight(std::optional<double> previousWeightReading) override;
  void showEditGoal() override;
  void showDiscardedReadings() override;
  void showUnderstandWeightReadings() override;
  bool isGraphInFullScreen() const override { return isGraphInFullScreen_; }
  void setGraphInFullScreen(bool on) override { isGraphInFullScreen_ = on; }
  // With the dashboard (or the ECG monitor or combined-device result) on top: the tab and
  // navigation bars follow isGraphInFullScreen.
  void applyFullScreenGraphState() override;
  // On a phone: both bars hidden or shown.
  void setBarsHidden(bool hidden) override;
  // The graph over the whole screen (status, navigation and tile bars hidden) or back under them.
  void showGraphFullScreen(bool fullScreen);
  void layoutRootViewNow() override;
  // Gives the goals screen its view type and delegate; the shell installs it (the goals screen
  // lives beside this folder).
  static std::function<void(platform::ui::ViewController&,
                            const std::shared_ptr<DashboardViewController>&)>&
  goalsScreenSetUp();
  // --- End of the weight cards ---

  // Reports and notes pop-ups
  // --- Report download and preview (DashboardViewControllerReports.cpp) ---
  // The preview of report files; previewURL is the file last announced or shown.
  const std::shared_ptr<platform::ui::PreviewController> previewController =
      std::make_shared<platform::ui::PreviewController>();
  std::optional<std::string> previewURL;
  // This screen is their delegate from viewDidLoad on (setUpReportModels()).
  std::shared_ptr<PremiumReportViewModel> premiumReportViewModel =
      std::make_shared<PremiumReportViewModel>();
  // Asks, with this screen as its delegate, whether to skip a reminder a new reading satisfies;
  // it hears "reminderSyncActionCancel" from viewDidLoad on.
  std::shared_ptr<ReminderViewModel> reminderViewModel = std::make_shared<ReminderViewModel>();
  std::shared_ptr<ReportHistoryViewModel> reportHistoryViewModel =
      std::make_shared<ReportHistoryViewModel>();
  void setUpReportModels();
  // With a report-ready notice pending in WQNotifications and an address that is https or the
  // web service's own: a PDF is fetched in the background (the notice is then cleared) and
  // previewed; another file type opens the share-report screen (the period selection for type
  // "400") and leaves the notice pending.
  void handleReportReady(const std::optional<ReportNotificationInfo>& info);
  // On the main queue: a spreadsheet goes to the share sheet, another file to the preview; a
  // download that wrote no file shows "def_something_went_wrong".
  void reportDownloaded(const DownloadedReportStatus& status) override;
  void showReportPreview(const DownloadedReportStatus& status);
  void showReportShareSheet(const DownloadedReportStatus& status);
  int numberOfPreviewItems(platform::ui::PreviewController&) override { return 1; }
  std::shared_ptr<platform::ui::PreviewItem> previewItemAt(platform::ui::PreviewController&,
                                                           int index) override;
  // The preview's Done: dismissed, then the orientation lock reset.
  void previewControllerWillDone();
  void didReceiveReportList(const platform::Dictionary& response) override;
  void didReceiveResendResponse(const platform::Dictionary& response) override;
  // --- End of report download and preview ---

  // --- Tile requests, migration progress and the partner app (DashboardViewControllerRequests.cpp)
  // A tap on the insight strip with its insight type n (tile id - 100): the insights screen at
  // page n - 1 below 5, else n - 2, pushed; the activity (3), sleep (4) and weight (5) insights
  // record their action and screen view. Nothing for 0 or a negative n.
  void openInsights(int forTile);
  // InsightViewActionDelegate: openInsights.
  void insightViewTapped(int selectedTile) override { openInsights(selectedTile); }
  // The sonic thermometer registered: how to take a reading; otherwise its set-up screen
  // (view type dashboard) presented full screen in a new navigation controller.
  void takeNewTemperatureReading() override;
  // The user's other temperature unit is stored (unsynced) and the tile reloads; a cloud user's
  // profile is uploaded as well and the tile reloads again when the answer comes. A failed upload
  // leaves the change on the phone for the next synchronisation. Nothing without a profile.
  void toggleTemperatureUnit();
  void switchTemperatureUnit() override { toggleTemperatureUnit(); }
  std::shared_ptr<platform::ui::ViewController> viewControllerForSegue() override;
  // The temperature tile's manual entry (segue "AddManualTemperatureViewController") is presented
  // full screen in its navigation controller and tells the dashboard of a saved reading.
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;
  // After a manual temperature entry: the temperature tile loads its readings again.
  void didAddManualTemperatureReading() override;
  // The readings panel's buttons: analytics, then the day questions (segue), the explanation of
  // the region's guideline or the video list, pushed.
  void openTellUsAboutYourDay();
  void openUnderstandingYourReadings();
  void openVideos();
  void showTellUsAboutYourDay() override { openTellUsAboutYourDay(); }
  void showUnderstandYourReading() override { openUnderstandingYourReadings(); }
  void showVideos() override { openVideos(); }
  void showAddNotes(const BloodPressure& reading) override { showAddNotePopUp(reading); }
  // After a manual blood-pressure entry: the blood pressure with ECG content refreshes, the
  // first-readings check runs 0.2 s later.
  void didAddManualReading();
  void didAddReading() override { didAddManualReading(); }
  // After a manual blood-oxygen entry: the standard tile loads its latest reading again.
  void didAddManualOxygenReading();
  void manualOxygenReadingSaved() override { didAddManualOxygenReading(); }
  // The blood pressure with ECG tile (102) selected from code.
  void showBloodPressureWithECGTile();
  void didChooseLaterForBloodPressureAndECG() override { showBloodPressureWithECGTile(); }
  void didChooseLaterForBloodPressure() override;
  // The migration of the older app's readings: the progress bar shows the fraction and
  // "data_migration_progress"; a start shows 0 %, a failure or success hides the bar, and only a
  // success stops the observation until the screen comes on screen again. The bar buttons are
  // rebuilt at each start, failure and success. All on the main queue, in the order of the calls.
  void tdGlobalDataMigrationStarted(const platform::Notification& notification) override;
  void tdGlobalDataMigrationFailed(const platform::Notification& notification) override;
  void tdGlobalDataMigrationSuccess(const platform::Notification& notification) override;
  void updateMigrationProgress(float fraction) override;
  // The percentage text of a fraction: rounded to a whole number, then "%" ("46%" for 0.456).
  static std::string migrationPercentageText(float fraction);
  // --- End of tile requests, migration progress and the partner app ---

  // Start-up dialogs and sync control
  static constexpr int bluetoothPermissionAlertTag = 51;
  static constexpr int autoSyncChangeDialogTag = 52;
  static constexpr int sivaroNonCloudAlertTag = 53;
  // Whether the dashboard tutorial overlay may start now: no pairing flow returning, no insight
  // or after-sign-in navigation pending.
  bool canShowTutorials() const;
  // Takes the loading overlay off the screen's view.
  void stopLoadingIndicator();
  // A tutorial overlay step is showing on the blood-pressure tile's latest-reading view.
  bool isTutorialOverlayOnBloodPressureTile() const;
  // The device picked in the device-selection pop-up.
  void deviceSelected(bool isSyncing, const ConnectedDevice& device) override;
  void syncSelectedDevice(const ConnectedDevice& device, bool isSyncing);
  // The analytics names of a refresh on the tile: its action and its screen; none for the tiles
  // that record none.
  static std::optional<std::pair<std::string, std::string>> refreshAnalytics(int tileID);
  // --- End of start-up dialogs and sync control ---

  // Orientation, full-screen graph and banners
  // A turn of the window scene: on the blood-pressure and sleep tiles the navigation bar shows
  // and the tab bar fades until the turn ends (finishTransition); on the sleep and muscle-and-fat
  // tiles of a phone the bars, strip and status bar follow the scene's landscape; the
  // blood-pressure tile spaces its segments again.
  void viewWillTransition(platform::ui::Size size,
                          platform::ui::TransitionCoordinator& coordinator) override;
  void prepareTransition(platform::ui::Size size, platform::ui::TransitionCoordinator& coordinator);
  void finishTransition();
  // The standard blood-pressure tile's graph expanded or collapsed: full screen follows it and the
  // screen lays out at once.
  void bloodPressureGraphDidExpand() override;
  void bloodPressureGraphDidCollapse() override;
  // The partner record service's unlinked banner.
  void showZLTUnlinkedBanner();
  // End of orientation, full-screen graph and banners

  // Reading actions, alert answers and tutorials
  // --- (DashboardViewControllerActions.cpp, DashboardViewControllerTutorial.cpp) ---
  // The tags of the other pop-ups this screen answers (51-53 above). The delete confirmation has a
  // tag of its own, so that no other untagged pop-up (the blood-oxygen recording's Bluetooth
  // pop-up) deletes a reading.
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
  // What a pop-up that holds the turn back runs when it goes: the turn is given back.
  std::function<void()> turnGivenBackWhenHidden();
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
  // The selected tile's tutorial overlays: all steps (help) or the unseen ones (data). Nothing
  // while an overlay shows, with another screen on top, for a tile without a tutorial or when the
  // database cannot be opened (logged).
  void showDashboardTutorial(TutorialFetchType fetchType);
  void tutorialHelpAction() override;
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

  // Navigation and guided flows
  // --- (DashboardViewControllerNavigation.cpp) ---
  // How a screen the dashboard opens is shown. fullScreen: the root of a new
  // BaseNavigationController in full screen, presented by the dashboard's navigation controller;
  // styledFullScreen: the same with the white title bar; pushed: on the dashboard's navigation
  // stack; overFullScreen: the screen itself over the full screen, presented by the navigation
  // controller, or by the dashboard itself when byDashboard. All animated; without a navigation
  // controller nothing is shown (an over-full-screen presentation by the dashboard needs none).
  enum class Presentation { fullScreen, styledFullScreen, pushed, overFullScreen };
  void presentScreen(const std::shared_ptr<platform::ui::ViewController>& screen,
                     Presentation presentation,
                     bool byDashboard = false);
  // The requests of the content views: each opens its screen from its storyboard (the class name
  // is the identifier); a scene of another class opens nothing.
  void showAddReading() override;
  void showMorningEveningPopUp() override;
  void openDiary(const BloodPressure& bloodPressure) override;
  void openDiary(const Weight& weight) override;
  // The explanation of the region's guideline: "ESH", "JSH", else (also without a blood-pressure
  // section) the AHA screen.
  void showUnderstandReadings() override;
  void showVideoList();
  void showEKGReadingGraph(const std::optional<EKGRecord>& record);
  void showEKGInstructions();
  void showAddOxygen();
  void showUnderstandOxygenReadings() override;
  void showLinkedApps() override;
  // The activity tile's questions: the selected tile and whether tutorials may start.
  int selectedTileIndex() const override { return currentTileIndex; }
  bool tutorialsAllowed() const override { return shouldShowTutorials; }
  void showAutoSleepSettings();
  // Sets "visitedBPMesurmentOnboardingFlow" first.
  void showBloodPressureOnboarding(bool forDuetra);
  // The pairing instructions of the catalogue's first primary pulse-oximeter model (category 6);
  // nothing without one.
  void showOximeterPairing();
  // Only while the blood-pressure tile (101) is selected: the irregular-heartbeat pop-up that
  // leads to the partner heart-rhythm app, with this screen as its delegate.
  void showIrregularHeartbeatAlert() override;
  // On the blood-pressure tile, when tutorials may start: the orientation handling, which starts
  // the pending tutorial.
  void bloodPressureTileDidReload() override;
  // The blood-oxygen tile's buttons.
  void addManualOxygenReading() override { showAddOxygen(); }
  void recordBloodOxygen() override { recordOxygen(); }
  // By the Bluetooth state: unauthorised, the permission pop-up (tag 51); on, the recording;
  // otherwise the Bluetooth message with "def_try_again" (no tag: its answers only close it).
  void recordOxygen();
  // While a transfer runs, the wait message; else the recording with a paired oximeter of this
  // app, or its pairing instructions. A database that cannot be opened opens nothing (logged).
  void startOxygenRecording(bool isSyncing);
  // The destination asked for at sign-in ("showTrackMedicationAfterLogin" before
  // "showPremiumReportAfterLogin" before "showRewardsAfterLogin"): its tab is selected and its
  // default cleared; nothing while "isNewDevicePairFlowToDashboard" is set.
  void openAfterSignInDestination();
  // The tab of a menu entry: the position P of the first entry of that id in the menu list, P + 1
  // for P 2 or 3; 0 when no entry has the id.
  static size_t tabIndexOfMenuEntry(const std::string& id);
  // The valid readings of the first-readings check: one reading opens the blood-pressure
  // onboarding (the BP and ECG flow for the combined monitor; none for an AFib reading of a "ppw"
  // monitor where the pulse-wave consent is required, nor when the database cannot be opened,
  // logged); any other number re-arms the pulse-wave alert and reloads the tile.
  void handleFirstReadings(const std::vector<BloodPressure>& readings);
  // "devicePaired": a watch-type monitor plays its introduction video (asked first where the
  // region opts in, tag 1001) once per registration, on the next turn of the main queue and only
  // when no screen in front claimed the pairing's offer; any other device only makes the
  // notifications the notification centre's delegate again.
  void loadFirstTimeVideo(const platform::Notification& notification);
  void askToPlayWatchIntroVideo();
  // The watch-type monitor's introduction video, full screen.
  void presentWatchIntroVideo();
  // The video is done: portrait again where the extended blood-pressure tile was turned, the
  // video dismissed, then insights and medication 0.5 s later and the pending tutorial.
  void productIntroVideoDidFinish();
  void videoDidFinish() override { productIntroVideoDidFinish(); }

 private:
  // The ECG view's requests, forwarded to this screen without keeping it.
  std::shared_ptr<BloodPressureWithEKGViewDelegate> ekgViewRequests_;
  // The last tile the insight strip was filled for has no insight of its own: the strip's text is
  // another tile's, so the strip stays hidden on that tile.
  bool insightMissingForTile_ = false;
  void setUpNavigationDelegates();

 public:
  // --- End of navigation and guided flows ---

 private:
  // A pairing-instructions visit holds the banners back: asked for, or open and not come back.
  bool isPairingInstructionsVisitPending() const;
  // Showing a banner or message ends a finished visit.
  void consumePairingInstructionsVisit();
  // Not in full screen, and the dashboard is the top-most screen.
  bool isOnTopAndNotFullScreen();
  // The blood-pressure tile shows a tutorial overlay item.
  bool isBloodPressureTutorialShowing() const;

  // Reads the bundle's tile lists again and places the bar.
  void setUpTilesView();
  // Reloads the bar and watches the user's settings with the view model the reload made.
  void reloadTilesView();
  void setUpOverview();
  // The content view of a tile id; none for an unknown id.
  std::shared_ptr<platform::ui::View> contentView(int tileID) const;
  void setUpWeightViews();
  bool isGraphInFullScreen_ = false;
  std::shared_ptr<DisabledView> disabledView_;

  // Coming on screen: the pending pairing-unmatched banner, unless the partner-account banner or
  // an in-app message is waiting.
  void showPendingPairingUnmatchedBanner();
  // One registration per name: a name already observed is not added again.
  void observe(const std::string& name, std::function<void(DashboardViewController&)> handler);
  void observe(
      const std::string& name,
      std::function<void(DashboardViewController&, const platform::Notification&)> handler);
  void stopObserving(const std::string& name);
  bool isObserving(const std::string& name) const;
  std::map<std::string, platform::NotificationCenter::Token> observers_;
  // Builds the scene: the area above the content (strip, insight strip, migration progress bar)
  // and the container of the content views, each content view in it.
  void setUpContentViews();
  // The screen becomes the delegate of every content view.
  void setUpContentDelegates();
  void observeLoadRows();
  // Outside North America: the progress bar follows the migration status; the status check runs
  // 1 s later.
  void updateMigrationProgress();
  // The step runs on the main queue after the delay while the screen exists.
  void performAfter(double seconds, std::function<void(DashboardViewController&)> step);
  platform::NotificationCenter::Token ekgDeviceObserver_;
  platform::NotificationCenter::Token ekgSettingsObserver_;
  std::string ekgScreenName() const;
  void presentEKGScreen(const std::shared_ptr<platform::ui::ViewController>& screen,
                        platform::ui::ModalPresentationStyle style,
                        std::function<void()> completion);
};

// The hand-over to the partner heart-rhythm app (DashboardViewControllerBloodPressure.cpp).
// Its failures are recorded for the developers only (the user sees nothing).
enum class SivaroAppError { cannotOpenUrl = 0, malformedUrl = 1 };
// The error recorded for a failure: domain "SivaroAppError", the case's value as its code.
platform::Error sivaroAppError(SivaroAppError error);

// The answer of the partner session request handed over: the presenter's activity indicator
// stops; with "success" true and a "sessionToken" text under "data" the partner page (the
// region's invocation address, "/?session_token=", the token and "&locale=" with the app
// language, both percent-encoded) is opened when it is a valid address the system can open,
// else the failure is recorded (SivaroAppError, never with the address, which carries the
// token); the moment the system reports it opened is stored for the partner cardiogram fetch.
// Any other answer shows its error text on the presenter (nothing without one). Main thread.
void openSivaroApp(const platform::Dictionary& sessionResponse, BaseViewController& presenter);

}  // namespace vantaline
