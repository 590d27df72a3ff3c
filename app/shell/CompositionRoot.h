// The composition root: what the application's entry makes before its first screen. It registers
// the classes that storyboards and nibs name and every subsystem's record kinds, and installs the
// answers that subsystems ask of each other through their service seams: the vital-data
// manager's services (AppVitalDataServices), the reminders' active-application check and the
// database manager's sign-in screen at a forced sign-out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/VitalDataServices.h"

namespace vantaline {

class AppDelegate;

// Every view and screen class by name; every subsystem's record kinds, as the default database
// configuration (the sandbox's shared default file) until the splash opens the database.
void registerApplicationClassesAndRecords();
// Installs the services below and the other subsystems' hooks.
void installApplicationServices();
// Both of the above, then a new AppDelegate as the application's delegate and the launch (the
// delegate's launch, then active). The main run loop is the caller's to run.
std::shared_ptr<AppDelegate> launchApplication();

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
};

}  // namespace vantaline
