/*
 * Brings the application up in a fixed order: classes and record kinds, then the services, then
 * the hooks between subsystems, and last the delegate and the launch. Services go into shared
 * holders that the rest of the program reads, so they must be in place before any screen runs. The
 * hooks are closures that look up their managers or screens when called, not when installed.
 * AppVitalDataServices keeps no state of its own and answers each question from the app's shared
 * managers.
 */
#include "shell/CompositionRoot.h"

#include <memory>

#include "RitmovaKitLite.h"
#include "analytics/ConsentAnalytics.h"
#include "analytics/NotificationRequests.h"
#include "analytics/WQNotifications.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserAppSettings.h"
#include "devices/capwell/CapwellLink.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "health/AppHealthStoreActivities.h"
#include "medication/ReminderViewModel.h"
#include "platform/app/ApplicationState.h"
#include "platform/db/Configuration.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/MessagePresenter.h"
#include "region/AppStoreReviewManager.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "settings/BodyCompositionUser.h"
#include "settings/YouTubeSettingsManager.h"
#include "shell/AppBPDashboardLatestReadingServices.h"
#include "shell/AppBloodPressureGoalStore.h"
#include "shell/AppCardiogramScreenServices.h"
#include "shell/AppClasses.h"
#include "shell/AppConnectivityServices.h"
#include "shell/AppDashboardAccountServices.h"
#include "shell/AppDelegate.h"
#include "shell/AppDeviceRegistryServices.h"
#include "shell/AppDuetraTransferServices.h"
#include "shell/AppEKGDeviceSelectionServices.h"
#include "shell/AppEKGHealthAppServices.h"
#include "shell/AppEKGRecordingServices.h"
#include "shell/AppHealthStoreSyncServices.h"
#include "shell/AppHistoricInsightServices.h"
#include "shell/AppHistoryBPReadingServices.h"
#include "shell/AppHistoryEKGServices.h"
#include "shell/AppHistoryNotesServices.h"
#include "shell/AppHistoryWeightServices.h"
#include "shell/AppMedicationCloudServices.h"
#include "shell/AppMigrationServices.h"
#include "shell/AppMyDiaryServices.h"
#include "shell/AppReminderSyncServices.h"
#include "shell/AppReportServices.h"
#include "shell/AppWeightDashboardServices.h"
#include "shell/AppWeightEntryServices.h"
#include "shell/NavigationManager.h"
#include "sync/CloudDataManager.h"
#include "sync/CloudNotificationRequests.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/ViewClasses.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/HealthStoreActivities.h"
#include "vitals/weight/DashboardWeightViewModel.h"

namespace vantaline {

void registerApplicationClassesAndRecords() {
  registerViewClasses(platform::ui::ClassRegistry::shared());
  registerAppClasses();
  // Until the splash opens the database, whatever reads a record before it (the first screen's
  // analytics ask for the profile's country) reads the shared default file of the sandbox with
  // the app's record kinds, never an unconfigured file. Nothing is opened here.
  platform::db::Configuration::setDefaultConfiguration(
      DataManager::shared().defaultConfiguration());
}

// Six services can be replaced through the overrides; the others always get the app's own. The
// override pointers are shared, not moved, so a test keeps hold of its object and can inspect it
// afterwards.
void installServices(const ServiceOverrides& overrides) {
  // A replacement for the vital-data services is used alone. The synchronisation's own
  // installation runs only with the app's service, and only after that service is set.
  if (overrides.vitalData) {
    VitalDataManager::shared().setServices(overrides.vitalData);
  } else {
    VitalDataManager::shared().setServices(std::make_shared<AppVitalDataServices>());
    SynchronizationManager::installVitalDataServices();
  }
  // The ECG transfers are installed in either case, so replacing the vital-data services does not
  // switch them off.
  SynchronizationManager::installECGTransfers();
  installEcgDeviceImages();
  installEKGDeviceSelectionServices();
  ConnectivityManager::setServices(overrides.connectivity
                                       ? overrides.connectivity
                                       : std::make_shared<AppConnectivityServices>());
  ConnectedDeviceManager::shared().setServices(overrides.deviceRegistry
                                                   ? overrides.deviceRegistry
                                                   : std::make_shared<AppDeviceRegistryServices>());
  NotificationRequests::install(overrides.notificationRequests
                                    ? overrides.notificationRequests
                                    : std::make_shared<CloudNotificationRequests>());
  // No field in ServiceOverrides matches this service or the others installed without a choice.
  // Making one replaceable takes a new field there and the same conditional as for the
  // connectivity services above.
  HistoryNotesServices::install(std::make_shared<AppHistoryNotesServices>());
  BloodPressureGoalStore::install(std::make_shared<AppBloodPressureGoalStore>());
  HistoryEKGServices::install(std::make_shared<AppHistoryEKGServices>());
  HistoryEKGScreenServices::install(historyEKGScreenServices());
  HistoryBPReadingServices::install(std::make_shared<AppHistoryBPReadingServices>());
  MyDiaryServices::install(std::make_shared<AppMyDiaryServices>());
  MigrationServices::install(std::make_shared<AppMigrationServices>());
  ReportServices::install(overrides.reports ? overrides.reports
                                            : std::make_shared<AppReportServices>());
  BPDashboardLatestReadingServices::install(
      std::make_shared<AppBPDashboardLatestReadingServices>());
  WeightEntryServices::install(std::make_shared<AppWeightEntryServices>());
  HistoryWeightServices::install(std::make_shared<AppHistoryWeightServices>());
  HealthStoreActivities::install(std::make_shared<AppHealthStoreActivities>());
  EKGHealthAppServices::install(std::make_shared<AppEKGHealthAppServices>());
  HealthStoreSyncServices::install(std::make_shared<AppHealthStoreSyncServices>());
  CardiogramScreenServices::install(std::make_shared<AppCardiogramScreenServices>());
  EKGRecordingServices::install(std::make_shared<AppEKGRecordingServices>());
  DuetraTransferServices::install(std::make_shared<AppDuetraTransferServices>());
  DashboardAccountServices::install(std::make_shared<AppDashboardAccountServices>());
  CapwellLinkServices::install(std::make_shared<CapwellLink>());
  MedicationCloudServices::install(std::make_shared<AppMedicationCloudServices>());
  HistoricInsightServices::install(std::make_shared<AppHistoricInsightServices>());
  ReminderSyncServices::install(overrides.reminderSync
                                    ? overrides.reminderSync
                                    : std::make_shared<AppReminderSyncServices>());
  // The closure captures nothing and finds the top screen each time a refresh is asked for, so it
  // never holds on to an old dashboard. When another screen is on top, the cast gives null and the
  // refresh is skipped.
  SivaroManager::shared().setDashboardRefresh([] {
    if (auto dashboard = std::dynamic_pointer_cast<DashboardViewController>(
            topViewController(keyWindowRootViewController())))
      dashboard->refreshAfterPartnerDownload();
  });
  // The check comes last because it reads the holders filled above; a service it asks for has to
  // be installed before this point. The hooks that installApplicationServices() sets afterwards
  // are not part of it.
  verifyApplicationServices();
}

void installApplicationServices(const ServiceOverrides& overrides) {
  installServices(overrides);
  // Just the active state counts as active; in any other state the check answers false. The state
  // is read at each call, so the answer follows the application as it moves to and from the
  // foreground.
  ReminderViewModel::setApplicationActiveCheck([] {
    return platform::ApplicationState::shared().applicationState() ==
           platform::ApplicationState::State::active;
  });
  DataManager::shared().signInPresenter = [] { NavigationManager::shared().showSignInAsRoot(); };
  // The folder the kit writes its recordings to, emptied when another user signs in.
  DataManager::shared().ecgFilesDirectory = [] {
    return ritmova::KVQManager::sharedInstance().ecgFilesDirectory().value_or("");
  };
  // The alert is built when the presenter is called, so its texts are looked up at that moment and
  // each call shows a new alert. It has a single button, as there is nothing to choose.
  DataManager::shared().keptAsidePresenter = [] {
    auto alert = CustomAlertView::create();
    alert->configure(localized("database_kept_aside_message"), localized("def_ok"), "",
                     CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt, "", false);
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
  };
  installConsentAnalytics();
  DashboardWeightViewModel::bodyCompositionScalePaired() = isBodyCompositionScalePaired;
  installDashboardGoalsScreen();
  // The registry is asked at each call, so a device paired or removed later changes the answer
  // without installing the hook again.
  bodyCompositionDevicePaired() = [] {
    return ConnectedDeviceManager::shared().hasBCMDevicePaired();
  };
  WQNotifications::shared().openDevicePairingVideo = [] {
    YouTubeSettingsManager::shared().openDevicePairingVideo();
  };
}

// The results are dropped on purpose: asking is itself the check. The calls run from top to
// bottom, so when several services are missing, the one asked for earliest here is the one
// reported.
void verifyApplicationServices() {
  VitalDataManager::shared().services();
  ConnectivityManager::services();
  ConnectedDeviceManager::shared().services();
  NotificationRequests::shared();
  HistoryNotesServices::shared();
  MigrationServices::shared();
  CardiogramScreenServices::shared();
  EKGRecordingServices::shared();
  DashboardAccountServices::shared();
  CapwellLinkServices::shared();
  MedicationCloudServices::shared();
  HistoricInsightServices::shared();
  ReminderSyncServices::shared();
  HealthStoreActivities::shared();
  EKGHealthAppServices::shared();
  ReportServices::shared();
}

// The order matters. Screens made during the launch need their classes registered and their
// services installed, and the delegate must be set before launch() so that it receives the launch.
// The returned pointer lets the caller hold and reach the same delegate.
std::shared_ptr<AppDelegate> launchApplication(const ServiceOverrides& overrides) {
  registerApplicationClassesAndRecords();
  installApplicationServices(overrides);
  auto delegate = std::make_shared<AppDelegate>();
  auto& application = platform::ui::Application::shared();
  application.setDelegate(delegate);
  application.launch();
  return delegate;
}

bool AppVitalDataServices::isCloudSyncEnabled() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  // A missing cloud feature counts as switched off.
  return feature && feature->isEnabled();
}

std::optional<std::string> AppVitalDataServices::currentUserEmail() {
  std::string email = UserProfileManager::currentUserEmail();
  // The profile manager reports no user as an empty string; it becomes nullopt here, so callers
  // have just one form of absence to test.
  if (email.empty())
    return std::nullopt;
  return email;
}

std::optional<bool> AppVitalDataServices::afibDetectionNotification(const std::string& email) {
  auto settings = UserAppSettings::find(email);
  // No stored settings for this email gives nullopt, which callers can tell apart from a setting
  // that is switched off.
  if (!settings)
    return std::nullopt;
  return settings->afibDetectionNotification();
}

// Each pair holds a device's primary group ID first and its secondary one second, in the order of
// the registry's list. Null entries are skipped, so the result can be shorter than that list, and
// repeated IDs are kept.
std::vector<std::pair<std::string, std::string>> AppVitalDataServices::teleHealthGroupIds() {
  std::vector<std::pair<std::string, std::string>> ids;
  for (const auto& model : ConnectedDeviceManager::shared().teleHealthDeviceConfigList())
    if (model)
      ids.emplace_back(model->deviceGroupIncludedGroupIDKey,
                       model->secondaryDeviceGroupIncludedGroupIDKey);
  return ids;
}

bool AppVitalDataServices::isManualSync() {
  return ConnectivityManager::shared().isManualSync;
}

// Goes from the current country code to the country and from there to its region code. A missing
// code, an empty code and a code that matches no country all give nullopt.
std::optional<std::string> AppVitalDataServices::selectedCountryRegionCode() {
  auto& regions = RegionSettingsManager::shared();
  auto code = regions.currentCountryCode();
  if (!code || code->empty())
    return std::nullopt;
  auto country = regions.countryWithCode(*code);
  if (!country)
    return std::nullopt;
  return country->regionCode;
}

bool AppVitalDataServices::isAsiaRegionCountry() {
  // Both sides are optionals, so an unknown region compares unequal to "AS" and the answer is
  // false; no separate test for a missing value is needed.
  return selectedCountryRegionCode() == std::optional<std::string>("AS");
}

void AppVitalDataServices::recordDataTransfer(bool successful) {
  AppStoreReviewManager::recordDataTransfer(successful);
}

void AppVitalDataServices::syncVitalData(const std::vector<VitalDataCategory>& categories,
                                         const std::string& httpMethod) {
  for (auto category : categories) {
    // Only the exact text "GET" downloads. The comparison is case-sensitive and any other method
    // uploads, so "get" would upload as "POST" does. An empty category list does nothing.
    if (httpMethod == "GET")
      CloudDataManager::downloadCategory(category);
    else
      CloudDataManager::uploadVitalData(category);
  }
}

void AppVitalDataServices::syncAllVitalData(const std::vector<VitalDataCategory>& categories) {
  for (auto category : categories)
    CloudDataManager::syncAllReadings(category, true, false);
}

void AppVitalDataServices::uploadPPWData() {
  CloudDataManager::uploadPPWData();
}

bool AppVitalDataServices::isEKGCloudEnabled() {
  // The user's own cloud setting is tested first; when it is off, the region's settings are not
  // read at all.
  if (!isCloudSyncEnabled())
    return false;
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // Each level is tested before the next is read, so a region without settings, app configuration
  // or EKG configuration answers false instead of dereferencing null.
  return settings && settings->appConfiguration && settings->appConfiguration->ekgConfiguration &&
         settings->appConfiguration->ekgConfiguration->isEKGCloudAvailable;
}

}  // namespace vantaline
