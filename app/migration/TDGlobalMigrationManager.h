// TDGlobalMigrationManager: the migration from the older app generation: its state kept in user
// defaults and its current status, held process-wide (globalMigrationStatus()).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "migration/TDGlobalMigrationStatus.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {
class NavigationController;
}

namespace vantaline {

class TDGlobalMigrationManager {
 public:
  // Removes "numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
  // "savedMigrationStatus" and "isFirstTimeLoginSetupDone".
  static void clearMigrationState();
  // The navigation controller of the app delegate window's root: the root itself when it is
  // one, else the selected tab of a root tab bar controller when that is one; none otherwise.
  static std::shared_ptr<platform::ui::NavigationController> currentNavigationController();

  // --- The older app's migration callback (deep links) ---
  // Takes the callback address a migration link brings. The migration's steps that continue from
  // it are not part of this app yet: the address is logged without its query.
  static void handleMigrationCallback(const std::string& url);

  // --- Status hand-over of the sign-in completion ---
  static TDGlobalMigrationManager& shared();
  // The raw value of a status ("notStarted", ...) and back; none for a text naming no status.
  static std::string rawValue(TDGlobalMigrationStatus status);
  static std::optional<TDGlobalMigrationStatus> status(const std::string& rawValue);
  // The status saved under "savedMigrationStatus"; notStarted when missing or unknown.
  static TDGlobalMigrationStatus savedStatus();
  // The process-wide current status (notStarted when none is set).
  TDGlobalMigrationStatus currentStatus() const;
  void setCurrentStatus(TDGlobalMigrationStatus status);
  // Registers the manager for "TDGlobalDataMigrationStart", "TDGlobalDataMigrationSuccess" and
  // "TDGlobalDataMigrationFailed" (once); each is recorded in receivedNotifications().
  void observeMigrationNotifications();
  const std::vector<std::string>& receivedNotifications() const { return received_; }
  // Hands the status to the main queue, where it becomes the current status and is recorded in
  // dispatchedStatuses() for the migration's next step.
  void dispatchStatusUpdate(TDGlobalMigrationStatus status);
  const std::vector<TDGlobalMigrationStatus>& dispatchedStatuses() const { return dispatched_; }

 private:
  void reset();
  std::vector<platform::NotificationCenter::Token> observers_;
  std::vector<std::string> received_;
  std::vector<TDGlobalMigrationStatus> dispatched_;
};

// TDGlobalDataManager: the data migration's requests to the older app's data store.
class TDGlobalDataManager {
 public:
  // Asks the older app ("tandry://" with the device-data request) for its device data; posts
  // "TDGlobalDataMigrationFailed" when the request cannot start.
  static void startDeviceDataMigration();
};

}  // namespace vantaline
