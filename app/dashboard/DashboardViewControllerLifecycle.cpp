// The dashboard's life cycle: what it builds and starts when it loads, what it refreshes each
// time it comes on screen and leaves it, its teardown, and its table of observers (one
// registration per name, whatever the number of appearances).
#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/DayChange.h"
#include "base/ShellRoutes.h"
#include "base/TDGlobalMigrationStatus.h"
#include "dashboard/DashboardDatabase.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "data/UserAppSettings.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "insights/InsightView.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/ReminderViewModel.h"
#include "medication/capwell/CapwellLinkServices.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutConstraint.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "settings/TutorialOverlayView.h"
#include "sync/SynchronizationManager.h"
#include "sync/ViewManager.h"
#include "sync/VitalDataManager.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/temperature/TemperatureDashboardView.h"

namespace vantaline {

namespace dashboardlifecycle {

constexpr double kTilesHeight = 76;
// The insight strip stands this far under the tiles, so that a tile's bordered box keeps its
// bottom edge in sight above the strip's blue (the gap between two tiles, under them).
constexpr double kGapUnderTiles = 8;
// The area above the content: the tiles and the gap under them (the strip and the migration
// progress add their heights when shown).
constexpr double kTopAreaHeight = kTilesHeight + kGapUnderTiles;

std::shared_ptr<const RegionAppDisplaySettingsConfiguration> display() {
  return RegionAppDisplaySettingsConfiguration::selected();
}

bool storedTrue(const std::string& key) {
  const platform::Value value = platform::UserDefaults::standard()->objectForKey(key);
  return value.isBool() && value.boolValue();
}

bool overviewEnabled(const DashboardViewController& screen) {
  return screen.dashBoardTilesView && screen.dashBoardTilesView->viewModel &&
         screen.dashBoardTilesView->viewModel->isOverviewEnabled();
}

bool regionIsNorthAmerica() {
  return UserProfileManager::isNorthAmericaCountry(
      RegionSettingsManager::shared().selectedCountry());
}

}  // namespace dashboardlifecycle

DashboardViewController::DashboardViewController() = default;

DashboardViewController::~DashboardViewController() {
  for (const char* name :
       {"vitalSyncCompleted", "insightsUpdated", "dashboardResetOrientation",
        "ZLTNotificationReceived", "InAppMessageNotificationReceived", "TakeCardiogramReading",
        "PairingUnmatchedNotificationReceived", "reloadCardiogramView", "reloadBPData",
        "startTransferAnimation", "stopTransferAnimation"})
    stopObserving(name);
  if (vitalSyncEndObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(vitalSyncEndObserver_);
  removeDataTransferObservers();
}

// --- Observers ---

void DashboardViewController::observe(const std::string& name,
                                      std::function<void(DashboardViewController&)> handler) {
  observe(name, [handler](DashboardViewController& self, const platform::Notification&) {
    handler(self);
  });
}

void DashboardViewController::observe(
    const std::string& name,
    std::function<void(DashboardViewController&, const platform::Notification&)> handler) {
  if (isObserving(name))
    return;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  observers_[name] = platform::NotificationCenter::defaultCenter().addObserver(
      name, [weak, handler](const platform::Notification& notification) {
        if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
          handler(*self, notification);
      });
}

void DashboardViewController::stopObserving(const std::string& name) {
  auto found = observers_.find(name);
  if (found == observers_.end())
    return;
  if (found->second)
    platform::NotificationCenter::defaultCenter().removeObserver(found->second);
  observers_.erase(found);
}

bool DashboardViewController::isObserving(const std::string& name) const {
  return observers_.count(name) != 0;
}

// --- Loading ---

void DashboardViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto defaults = platform::UserDefaults::standard();
  auto self = std::static_pointer_cast<DashboardViewController>(shared_from_this());
  reminderViewModel->delegate = std::static_pointer_cast<ReminderViewModelDelegate>(self);
  ReminderViewModel::observeReminderSyncActionCancel(reminderViewModel);
  ViewManager::shared().refreshAvailableTabs(false);
  VitalsFeatureManager::shared().reloadItemLists();
  setUpContentViews();
  setUpTilesView();
  disabledView();
  setRightBarButton(localized("home_menu_sync"), "Refresh", RightBarButtonType::refreshAction,
                    true);
  setRightBarButton("", "HelpOverlayImage", RightBarButtonType::tutorialHelpAction, true);
  ConnectivityManager::shared().transferDelegate =
      std::static_pointer_cast<ConnectivityManagerTransferDelegate>(self);
  // From here on the synchronisation follows the network: the status found now, then each change,
  // reaches its handler on the main queue (a reachable network runs the pending upload and the
  // full sync, a lost one cancels the cloud queues).
  if (auto monitor = SynchronizationManager::shared().reachabilityManager)
    monitor->startListening(platform::DispatchQueue::main(),
                            [](platform::net::NetworkReachabilityManager::Status status) {
                              SynchronizationManager::shared().handleReachabilityChange(status);
                            });
  MedicationManager::shared().loadMedicineList();
  // The registered devices move into the communication library once; automatic transfer
  // restarts 3 s later. Without the user's database the devices cannot be read: the move is not
  // marked done with none of them, it waits for a load that can read them.
  if (openDashboardDatabase("communication library")) {
    ConnectivityManager::shared().migrateCommunicationLibrary(std::nullopt);
    // The user's smart caps are linked again.
    CapwellLinkServices::shared()->bindBack();
  }
  showAutoSyncFailedPopupIfNeeded();
  setUpContentDelegates();
  dataTransferDelegate = std::static_pointer_cast<DataTransferDelegate>(self);
  if (!defaults->boolForKey("isPairFlowToDashboard") ||
      dashboardlifecycle::storedTrue("migrationForTDUser"))
    WQNotifications::shared().becomeNotificationCenterDelegate();
  defaults->setBool(false, "isPairFlowToDashboard");
  defaults->synchronize();
  auto reachability = platform::net::NetworkReachabilityManager::create();
  if ((!reachability || !reachability->isReachable()) && !UserProfileManager::isFullOfflineUser() &&
      (UserProfileManager::hasUnsyncedUserData() || VitalDataManager::shared().hasUnsyncedData()))
    showNoNetworkPopup();
  observeLoadRows();
  observeVitalSyncEnd();
  WQAnalytics::applyOptInState();
  tdGlobalMigrationProgressViewHeight->setConstant(0);
  checkAutoSyncAndLocationChanges();
  ReminderViewModel::handlePendingReminderSkip();
  enableNotificationSwitchIfNeeded();
}

void DashboardViewController::observeLoadRows() {
  observe("insightsUpdated", [](DashboardViewController& self) { self.insightsUpdated(); });
  observe("devicePaired", [](DashboardViewController& self, const platform::Notification& n) {
    self.loadFirstTimeVideo(n);
  });
  observe("configFileStatus", [](DashboardViewController& self, const platform::Notification& n) {
    self.configErrorNotification(n);
  });
  observe("dashboardResetOrientation",
          [](DashboardViewController& self, const platform::Notification& n) {
            self.resetOrientationAndReloadEkgView(n);
          });
  observe("ZLTNotificationReceived",
          [](DashboardViewController& self) { self.postZLTNotification(); });
  observe("InAppMessageNotificationReceived",
          [](DashboardViewController& self) { self.postMessageNotification(); });
  if (dashboardlifecycle::storedTrue("bannerForTDMigratedUser"))
    observe("notificationBannerDismissed",
            [](DashboardViewController& self) { self.notificationBannerDismissed(); });
  observe("PairingUnmatchedNotificationReceived",
          [](DashboardViewController& self) { self.pairingUnmatchedNotificationReceived(); });
  observe("reloadBPData", [](DashboardViewController& self) { self.reloadBPView(); });
  observe("startTransferAnimation",
          [](DashboardViewController& self) { self.startTransferAnimation(); });
  observe("stopTransferAnimation",
          [](DashboardViewController& self) { self.stopTransferAnimation(); });
  stopObserving("overlayEnded");
  observe("overlayEnded", [](DashboardViewController& self) { self.tutorialOverlayEnded(); });
}

void DashboardViewController::enableNotificationSwitchIfNeeded() {
  auto database = openDashboardDatabase("notification switch");
  if (!database)
    return;
  auto found =
      database->object<UserAppSettings>(platform::Value(UserProfileManager::currentUserEmail()));
  if (!found)
    return;
  auto settings = std::make_optional(UserAppSettings(found->detachedCopy()));
  const bool anyOn = settings->syncCompleteNotification() || settings->dailyReport() ||
                     settings->insightsNotification() ||
                     (settings->afibDetectionNotification() &&
                      ConnectedDeviceManager::shared().hasPairedPPWDevice(false, false));
  if (!anyOn || settings->notification())
    return;
  settings->setNotification(true);
  settings->setIsSynced(false);
  if (auto saved = UserProfileManager::saveUserAppSettings(*settings); !saved)
    LogManager::addLog("", "DashboardViewController: notification switch not saved");
}

bool DashboardViewController::hasPendingAfterLoginNavigation() {
  auto defaults = platform::UserDefaults::standard();
  return defaults->boolForKey("showPremiumReportAfterLogin") ||
         defaults->boolForKey("showTrackMedicationAfterLogin") ||
         defaults->boolForKey("showRewardsAfterLogin");
}

// --- Appearing ---

void DashboardViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto defaults = platform::UserDefaults::standard();
  if (dashboardCardiogramView)
    dashboardCardiogramView->viewModel.isFromSivaroMenuOption = false;
  observe("TakeCardiogramReading",
          [](DashboardViewController& self) { self.takeCardiogramNotification(); });
  observe(
      "dataTransferSyncStatusNotifyAction",
      [](DashboardViewController& self, const platform::Notification& n) { self.onSyncStatus(n); });
  if (dashboardlifecycle::storedTrue("showTemperatureTileAfterPairingSuccess")) {
    defaults->setBool(false, "showTemperatureTileAfterPairingSuccess");
    defaults->synchronize();
    platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                       platform::Value(int64_t{temperatureTile}));
  }
  SynchronizationManager::shared().uploadPendingChanges();
  loadTabAfterNotification();
  if (auto host = AppHost::current())
    host->setOrientationLock(platform::ui::InterfaceOrientationMask::portrait);
  observe("addNoteAction", [](DashboardViewController& self, const platform::Notification& n) {
    self.addNoteAction(n);
  });
  observe("deleteReadingAction",
          [](DashboardViewController& self, const platform::Notification& n) {
            self.deleteReadingAction(n);
          });
  addDataTransferObservers();
  if (dashboardlifecycle::overviewEnabled(*this))
    observe("reloadOverviewData", [](DashboardViewController& self) { self.reloadOverview(); });
  observe("reloadCardiogramView",
          [](DashboardViewController& self, const platform::Notification& n) {
            self.reloadCardiogramView(n);
          });
  observe("afibDetectExploration",
          [](DashboardViewController& self) { self.handleAFibDetectExploration(); });
  observe(platform::ui::Application::willEnterForegroundNotification,
          [](DashboardViewController& self) { self.handleAppEnterInForeground(); });
  // The tiles hold today: a new day reloads them.
  observe(DayChange::dayChangedNotification,
          [](DashboardViewController& self) { self.reloadAllTiles(); });
  observe(platform::ui::Application::willTerminateNotification,
          [](DashboardViewController& self) { self.handleAppAboutToTerminate(); });
  auto display = dashboardlifecycle::display();
  if (display->dashboardFeatures.overview == FeatureType::EXTENDED)
    observe("capwellDeviceMedicationTracked",
            [](DashboardViewController& self) { self.reloadViewMedication(); });
  if (!dashboardlifecycle::regionIsNorthAmerica())
    updateMigrationProgress();
  shellRoutes().openPendingLink();
  WQAnalytics::shared().trackScreen("DASHBOARD");
  reloadAllTiles();
  deletePendingCloudData();
}

void DashboardViewController::updateMigrationProgress() {
  auto self = std::static_pointer_cast<DashboardViewController>(shared_from_this());
  TDGlobalMigrationManager::shared().observeMigrationNotifications(
      std::static_pointer_cast<TDGlobalMigrationObserver>(self));
  TDGlobalDataManager::shared().delegate =
      std::static_pointer_cast<TDGlobalDataManagerProtocol>(self);
  const auto status = TDGlobalMigrationManager::shared().currentStatus();
  bool changed = false;
  if (status == TDGlobalMigrationStatus::dataTransferInProgress) {
    tdGlobalMigrationProgressViewHeight->setConstant(
        tdGlobalMigrationProgressView->requiredHeight());
    changed = true;
  } else if (status == TDGlobalMigrationStatus::dataTransferCompleted ||
             status == TDGlobalMigrationStatus::failed) {
    tdGlobalMigrationProgressViewHeight->setConstant(0);
    changed = true;
  }
  if (changed)
    updateRightBarButtons(disabledView()->isHidden());
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  platform::DispatchQueue::main()->asyncAfter(1.0, [weak] {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      self->checkTDMigrationStatus();
  });
}

void DashboardViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  auto defaults = platform::UserDefaults::standard();
  configureNavigationBarAppearance();
  backFromPairingInstructionsUrl = defaults->boolForKey("goneToPairingInstructions");
  openAfterSignInDestination();
  reloadTilesView();
  checkBackgroundAndTransferAnimation();
  if (ekgBloodPressureView)
    ekgBloodPressureView->refresh();
  reloadWeightViews(false);
  bloodPressureDashboardView->reloadView(true);
  if (muscleFatView)
    muscleFatView->reloadView();
  if (dashboardlifecycle::display()->dashboardFeatures.oxygen == FeatureType::STANDARD)
    dashboardOxygenView->reload();
  if (checkInsightAndMedicationNotification)
    performAfter(0.5, [](DashboardViewController& self) { self.showInsightsAndMedication(); });
  if (currentTileIndex == bloodPressureTile)
    scheduleInsightNotificationBanner();
  schedulePairingInstructions();
  showNextPopup();
  showPendingPairingUnmatchedBanner();
  auto& notifications = WQNotifications::shared();
  if (notifications.showPremiumReportHistoryScreen)
    handleReportReady(notifications.showPremiumReportHistoryScreen);
  navigateToSivaroTile();
  checkFirstReadings();
  bloodPressureDashboardView->reloadView(true);
}

void DashboardViewController::checkBackgroundAndTransferAnimation() {
  auto defaults = platform::UserDefaults::standard();
  if (defaults->boolForKey("appInBackground")) {
    defaults->setBool(false, "appInBackground");
    checkInsightAndMedicationNotification = true;
    performAfter(0.5, [](DashboardViewController& self) { self.showInsightsAndMedication(); });
  }
  if (ConnectivityManager::shared().isSyncingStatus())
    startTransferAnimation();
  else
    stopTransferAnimation();
}

void DashboardViewController::performAfter(double seconds,
                                           std::function<void(DashboardViewController&)> step) {
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  platform::DispatchQueue::main()->asyncAfter(seconds, [weak, step] {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      step(*self);
  });
}

void DashboardViewController::showPendingPairingUnmatchedBanner() {
  auto defaults = platform::UserDefaults::standard();
  if (!defaults->boolForKey("showZLTDashboardBanner") &&
      !defaults->boolForKey("showInAppMessage") &&
      defaults->boolForKey("pairingUnmatchedNotificationSent"))
    showPairingUnmatchedBannerIfNeeded();
}

// --- Disappearing ---

void DashboardViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  for (const char* name :
       {"addNoteAction", "deleteReadingAction", "dataTransferSyncStatusNotifyAction",
        "TakeCardiogramReading", "afibDetectExploration"})
    stopObserving(name);
  auto defaults = platform::UserDefaults::standard();
  const bool pairingBanner = notificationBannerViewType == BannerViewType::errorMessage ||
                             notificationBannerViewType == BannerViewType::pairingUnmatchedError ||
                             defaults->boolForKey("pairingUnmatchedBannerShown");
  if (pairingBanner && defaults->boolForKey("pairingUnmatchedNotificationSent"))
    removePairingUnmatchedBanner();
  else
    hideNotificationBanner();
  // A tutorial step stands on the key window over this screen's controls: it leaves with the
  // screen, as the screen that comes next has none of them (the step, still unseen, comes back
  // with the dashboard).
  TutorialOverlayView::dismissAll();
  if (dashboardlifecycle::display()->symptomFeatureAvailable)
    bloodPressureDashboardView->uploadChangedSymptoms();
  stopObserving(platform::ui::Application::willEnterForegroundNotification);
  stopObserving(DayChange::dayChangedNotification);
  stopObserving(platform::ui::Application::willTerminateNotification);
  stopObserving("reloadOverviewData");
  WQAnalytics::shared().isBPDashboardScreenTracked = false;
}

}  // namespace vantaline

namespace vantaline {

// --- The scene ---

void DashboardViewController::setUpContentViews() {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  using platform::ui::LayoutRelation;
  auto root = view();
  const double width = root->bounds().width();
  const auto pin = [](const std::shared_ptr<platform::ui::View>& first, LayoutAttribute attribute,
                      const std::shared_ptr<platform::ui::View>& second,
                      LayoutAttribute secondAttribute, double constant = 0) {
    auto constraint = LayoutConstraint::create(first, attribute, LayoutRelation::equal, second,
                                               secondAttribute, 1, constant);
    constraint->setActive(true);
    return constraint;
  };
  const auto sides = [&](const std::shared_ptr<platform::ui::View>& item,
                         const std::shared_ptr<platform::ui::View>& container) {
    item->setTranslatesAutoresizingMaskIntoConstraints(false);
    pin(item, LayoutAttribute::leading, container, LayoutAttribute::leading);
    pin(item, LayoutAttribute::trailing, container, LayoutAttribute::trailing);
  };

  vitalsView = std::make_shared<platform::ui::View>(platform::ui::Rect(
      0, dashboardlifecycle::kTopAreaHeight, width,
      std::max(0.0, root->bounds().height() - dashboardlifecycle::kTopAreaHeight)));
  root->addSubview(vitalsView);
  sides(vitalsView, root);
  dashboardContinerViewTopSpaceConstraint =
      pin(vitalsView, LayoutAttribute::top, root, LayoutAttribute::top,
          dashboardlifecycle::kTopAreaHeight);
  pin(vitalsView, LayoutAttribute::bottom, root, LayoutAttribute::bottom);

  topView = std::make_shared<platform::ui::View>(
      platform::ui::Rect(0, 0, width, dashboardlifecycle::kTopAreaHeight));
  root->addSubview(topView);
  sides(topView, root);
  pin(topView, LayoutAttribute::top, root, LayoutAttribute::top);

  insightsView = std::make_shared<InsightView>(
      platform::ui::Rect(0, dashboardlifecycle::kTopAreaHeight, width, 0));
  insightsView->setBackgroundColor(colorFromHexString("#0168B5", 1));
  topView->addSubview(insightsView);
  sides(insightsView, topView);
  pin(insightsView, LayoutAttribute::top, topView, LayoutAttribute::top,
      dashboardlifecycle::kTopAreaHeight);
  insightViewHeight = LayoutConstraint::constant(insightsView, LayoutAttribute::height, 0);
  insightViewHeight->setActive(true);

  tdGlobalMigrationProgressView = std::make_shared<HorizontalProgressView>(
      platform::ui::Rect(0, dashboardlifecycle::kTopAreaHeight, width, 0));
  tdGlobalMigrationProgressView->setClipsToBounds(true);
  topView->addSubview(tdGlobalMigrationProgressView);
  sides(tdGlobalMigrationProgressView, topView);
  pin(tdGlobalMigrationProgressView, LayoutAttribute::top, insightsView, LayoutAttribute::bottom);
  tdGlobalMigrationProgressViewHeight =
      LayoutConstraint::constant(tdGlobalMigrationProgressView, LayoutAttribute::height, 0);
  tdGlobalMigrationProgressViewHeight->setActive(true);
  pin(topView, LayoutAttribute::bottom, tdGlobalMigrationProgressView, LayoutAttribute::bottom);

  // One content view per vital, each filling the container; the selection brings one forward.
  const auto frame = vitalsView->bounds();
  const auto add = [&](const std::shared_ptr<platform::ui::View>& content) {
    content->setFrame(frame);
    content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    content->setHidden(true);
    vitalsView->addSubview(content);
  };
  bloodPressureDashboardView = BloodPressureDashboardBaseView::create(frame);
  add(bloodPressureDashboardView);
  ekgBloodPressureView = EKGBaseView::create(frame);
  add(ekgBloodPressureView);
  activityDashboardView = ActivityDashboardBaseView::create(frame);
  add(activityDashboardView);
  sleepDetailsDashboardView = SleepDetailsBaseView::create(frame);
  add(sleepDetailsDashboardView);
  sleepDetailsDashboardView->sleepView->delegate =
      std::dynamic_pointer_cast<SleepDetailsProtocols>(shared_from_this());
  temperatureDashboardView = TemperatureDashboardView::create(frame);
  add(temperatureDashboardView);
  dashboardOxygenView = DashboardOxygenBaseView::create(frame);
  add(dashboardOxygenView);
  dashboardCardiogramView = std::make_shared<CardiogramDashboardBaseView>();
  add(dashboardCardiogramView);
  dashboardCardiogramView->awakeFromNib();
  setUpOverview();
  setUpWeightViews();
}

void DashboardViewController::setUpContentDelegates() {
  auto self = shared_from_this();
  bloodPressureDashboardView->setDashboardDelegate(self);
  if (muscleFatView)
    muscleFatView->delegate = std::dynamic_pointer_cast<DashboardWeightViewDelegate>(self);
  if (overView)
    overView->setDelegate(std::dynamic_pointer_cast<OverviewDelegate>(self));
  if (overViewRepositionMeasurementView)
    overViewRepositionMeasurementView->repositionDelegate =
        std::dynamic_pointer_cast<RepositionMeasurementDelegate>(self);
  insightsView->insightDelegate = std::dynamic_pointer_cast<InsightViewActionDelegate>(self);
  temperatureDashboardView->setTileDelegate(self);
  activityDashboardView->setDelegate(self);
  dashboardOxygenView->setDelegate(self);
  setUpNavigationDelegates();
  setUpReportModels();
}

}  // namespace vantaline
