// TDGlobalMigrationManager: the migration from the older app generation: its state kept in user
// defaults and its current status, held process-wide (globalMigrationStatus()).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/TDGlobalMigrationStatus.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {
class NavigationController;
}

namespace vantaline {

// An object that follows the migration of the older app's readings: the three migration
// notifications, delivered on the main queue while it is registered and alive.
class TDGlobalMigrationObserver {
 public:
  virtual ~TDGlobalMigrationObserver() = default;
  virtual void tdGlobalDataMigrationStarted(const platform::Notification& notification) = 0;
  virtual void tdGlobalDataMigrationFailed(const platform::Notification& notification) = 0;
  virtual void tdGlobalDataMigrationSuccess(const platform::Notification& notification) = 0;
};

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
  // Registers the object (held weakly) for the three notifications, once however often it is
  // asked; the manager's own registration above is made too. Registrations of objects that are
  // gone are dropped.
  void observeMigrationNotifications(const std::shared_ptr<TDGlobalMigrationObserver>& observer);
  // Removes the object's registrations; nothing for an object that is not registered.
  void stopObservingMigrationNotifications(const TDGlobalMigrationObserver& observer);
  bool isObservingMigrationNotifications(const TDGlobalMigrationObserver& observer) const;
  // Hands the status to the main queue, where it becomes the current status and is recorded in
  // dispatchedStatuses() for the migration's next step.
  void dispatchStatusUpdate(TDGlobalMigrationStatus status);
  const std::vector<TDGlobalMigrationStatus>& dispatchedStatuses() const { return dispatched_; }

 private:
  void reset();
  struct ObjectRegistration {
    std::weak_ptr<TDGlobalMigrationObserver> observer;
    std::vector<platform::NotificationCenter::Token> tokens;
  };
  void removeRegistration(std::map<const void*, ObjectRegistration>::iterator found);
  std::vector<platform::NotificationCenter::Token> observers_;
  std::map<const void*, ObjectRegistration> objectObservers_;
  std::vector<std::string> received_;
  std::vector<TDGlobalMigrationStatus> dispatched_;
};

// What the migration of the older app's readings tells while it saves them: the fraction saved
// so far (0 to 1).
class TDGlobalDataManagerProtocol {
 public:
  virtual ~TDGlobalDataManagerProtocol() = default;
  virtual void updateMigrationProgress(float fraction) = 0;
};

// TDGlobalDataManager: the data migration's requests to the older app's data store, and the
// delegate its progress goes to (held weakly; the dashboard while it is on screen).
class TDGlobalDataManager {
 public:
  static TDGlobalDataManager& shared();
  std::weak_ptr<TDGlobalDataManagerProtocol> delegate;

  // Asks the older app ("tandry://" with the device-data request) for its device data; posts
  // "TDGlobalDataMigrationFailed" when the request cannot start.
  static void startDeviceDataMigration();
};

}  // namespace vantaline
