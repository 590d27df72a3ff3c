// TDGlobalMigrationManager: the migration from the older app generation: its state kept in user
// defaults and its current status, held process-wide (globalMigrationStatus()).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/TDGlobalMigrationStatus.h"
#include "migration/TDGlobalDataManager.h"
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

// The addresses that open the older app: its scheme "tandry://", an action and the query
// "appName"/"returnUrl" (in that order), the query percent-encoded as a URL host.
class TDGlobalURLSchemeManager {
 public:
  // This app's own scheme, on which the older app answers.
  static constexpr const char* ownScheme = "tandryapp";
  static constexpr const char* olderAppScheme = "tandry://";
  static std::optional<std::string> migrationURL();
  static std::optional<std::string> shutdownURL();
  static std::vector<std::pair<std::string, std::string>> returnParameters(bool isMigration);
  static std::optional<std::string> makeOldAppURL(bool isMigration, const std::string& action);
};

class TDGlobalMigrationManager {
 public:
  // Removes "numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
  // "savedMigrationStatus" and "isFirstTimeLoginSetupDone"; the in-memory status and the
  // reminder's start date and count stay.
  static void clearMigrationDefaults();
  // The navigation controller of the app delegate window's root: the root itself when it is
  // one, else the selected tab of a root tab bar controller when that is one; none otherwise.
  static std::shared_ptr<platform::ui::NavigationController> currentNavigationController();

  // --- The older app's answers (deep links) ---
  // An answer on this app's scheme (hosts "migration_callback", "shutdown_result",
  // "vhe_migration"), or the older app's exported ".mbrt" document. Ignored unless the user is
  // signed in with the latest policy accepted and the older app is installed. Main queue.
  void handleMigrationURL(const std::string& url);
  // Opens the older app with the hand-over request (status started); nothing when it is missing.
  void startDataMigration();
  // Opens the older app with the shutdown request (status disableOldGlobalStarted).
  void disableOldApp();
  // Pops back to the profile screen, else the dashboard, else makes the dashboard the root, when
  // the migrate-data screen is on top; scheduled on the main queue.
  static void returnToProfileOrDashboard();
  // The screen reaction to a status (main queue): the migrate-data screen is pushed, or the one
  // on top refreshed for a failure; nothing while the copy runs.
  void updateMigrationScreen(TDGlobalMigrationStatus status);

  // --- Reminder prompt ---
  // The first call starts the reminder's clock; a prompt falls due 7 calendar days after the
  // start date, at most three times; never while the older app is missing.
  bool shouldShowMigrationPrompt();
  // Shows the current status, counts the prompt and restarts the clock.
  void showMigrationPrompt();
  static void incrementPromptCount();
  void showCurrentMigrationStatus();
  static void incrementMigrationAttempts();
  static void incrementDisableAttempts();
  // The dashboard banner's text ("data_migration_progress" with the percentage) and the fraction.
  static std::pair<std::string, float> progressBannerText(float fraction);

  // Handlers of the three migration notifications (any thread).
  void tdGlobalDataMigrationStarted(const platform::Notification& notification);
  void tdGlobalDataMigrationFailed(const platform::Notification& notification);
  void tdGlobalDataMigrationSuccess(const platform::Notification& notification);

  // --- Status hand-over of the sign-in completion ---
  static TDGlobalMigrationManager& shared();
  // The raw value of a status ("notStarted", ...) and back; none for a text naming no status.
  static std::string rawValue(TDGlobalMigrationStatus status);
  static std::optional<TDGlobalMigrationStatus> status(const std::string& rawValue);
  // The status saved under "savedMigrationStatus"; notStarted when missing or unknown ("completed",
  // the text of earlier builds, reads as completed too).
  static TDGlobalMigrationStatus savedMigrationStatus();
  // Sets the in-memory status and "savedMigrationStatus" together.
  void setStatus(TDGlobalMigrationStatus status);
  // The process-wide current status (notStarted when none is set).
  TDGlobalMigrationStatus currentStatus() const;
  void setCurrentStatus(TDGlobalMigrationStatus status);
  // Registers the manager for "TDGlobalDataMigrationStart", "TDGlobalDataMigrationSuccess" and
  // "TDGlobalDataMigrationFailed" (once, whichever thread asks); each is recorded in
  // receivedNotifications() and moves the status.
  void observeMigrationNotifications();
  void removeMigrationObservers();
  const std::vector<std::string>& receivedNotifications() const { return received_; }
  // Registers the object (held weakly) for the three notifications, once however often it is
  // asked; the manager's own registration above is made too. Registrations of objects that are
  // gone are dropped.
  void observeMigrationNotifications(const std::shared_ptr<TDGlobalMigrationObserver>& observer);
  // Removes the object's registrations; nothing for an object that is not registered.
  void stopObservingMigrationNotifications(const TDGlobalMigrationObserver& observer);
  bool isObservingMigrationNotifications(const TDGlobalMigrationObserver& observer) const;
  // Hands the status to the main queue, where it becomes the current status, is recorded in
  // dispatchedStatuses() and goes to updateMigrationScreen().
  void dispatchStatusUpdate(TDGlobalMigrationStatus status);
  const std::vector<TDGlobalMigrationStatus>& dispatchedStatuses() const { return dispatched_; }

 private:
  void reset();
  struct ObjectRegistration {
    std::weak_ptr<TDGlobalMigrationObserver> observer;
    std::vector<platform::NotificationCenter::Token> tokens;
  };
  void removeRegistration(std::map<const void*, ObjectRegistration>::iterator found);
  mutable std::recursive_mutex mutex_;
  std::vector<platform::NotificationCenter::Token> observers_;
  std::map<const void*, ObjectRegistration> objectObservers_;
  std::vector<std::string> received_;
  std::vector<TDGlobalMigrationStatus> dispatched_;
};

}  // namespace vantaline
