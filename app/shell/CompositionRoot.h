// The composition root: what the application's entry makes before its first screen. It registers
// the classes that storyboards and nibs name and every subsystem's record kinds, and builds and
// installs every service that subsystems ask of each other through their service seams, in one
// place (installApplicationServices): the vital-data manager's services (AppVitalDataServices,
// with the synchronisation's upload routing), the device connectivity's (AppConnectivityServices),
// the device registry's (AppDeviceRegistryServices), the notification requests
// (CloudNotificationRequests), the reminders' active-application check and the database manager's
// sign-in screen at a forced sign-out. A service has no default: one left out is a
// MissingServiceError at start. A test replaces a service by passing it in ServiceOverrides.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/VitalDataServices.h"

namespace vantaline {
class ConnectivityServices;
class DeviceRegistryServices;
class NotificationRequests;
}  // namespace vantaline

namespace vantaline {

class AppDelegate;

// Every view and screen class by name; every subsystem's record kinds, as the default database
// configuration (the sandbox's shared default file) until the splash opens the database.
void registerApplicationClassesAndRecords();
// The services a caller (a test) puts in place of the app's own; an empty one keeps the app's.
class ReportServices;
class ReminderSyncServices;

struct ServiceOverrides {
  std::shared_ptr<VitalDataServices> vitalData = {};
  std::shared_ptr<ConnectivityServices> connectivity = {};
  std::shared_ptr<DeviceRegistryServices> deviceRegistry = {};
  std::shared_ptr<NotificationRequests> notificationRequests = {};
  std::shared_ptr<ReportServices> reports = {};
  std::shared_ptr<ReminderSyncServices> reminderSync = {};
};

// Builds and installs every service seam's service (the overrides where given, the app's own
// otherwise), then checks that every holder has its service.
void installServices(const ServiceOverrides& overrides = {});
// installServices(), then the other subsystems' hooks (the reminders' active-application check,
// the sign-in screen at a forced sign-out).
void installApplicationServices(const ServiceOverrides& overrides = {});
// Asks every holder for its service: MissingServiceError names the first one not installed.
void verifyApplicationServices();
// Both of the first two above, then a new AppDelegate as the application's delegate and the
// launch (the delegate's launch, then active). The main run loop is the caller's to run.
std::shared_ptr<AppDelegate> launchApplication(const ServiceOverrides& overrides = {});

// VitalDataServices answered by the managers of the app.
class AppVitalDataServices : public VitalDataServices {
 public:
  bool isCloudSyncEnabled() override;
  std::optional<std::string> currentUserEmail() override;
  std::optional<bool> afibDetectionNotification(const std::string& email) override;
  std::vector<std::pair<std::string, std::string>> teleHealthGroupIds() override;
  bool isManualSync() override;
  std::optional<std::string> selectedCountryRegionCode() override;
  bool isAsiaRegionCountry() override;
  // Counts toward the rate-the-app prompt (AppStoreReviewManager).
  void recordDataTransfer(bool successful) override;
  // POST uploads each category; GET downloads it.
  void syncVitalData(const std::vector<VitalDataCategory>& categories,
                     const std::string& httpMethod) override;
  void syncAllVitalData(const std::vector<VitalDataCategory>& categories) override;
  void uploadPPWData() override;
  // The selected region keeps ECG recordings in the cloud and the user keeps data in the cloud.
  bool isEKGCloudEnabled() override;
};

}  // namespace vantaline
