// HealthAppManager: the exchange with the health store. Its export managers watch the database for
// new readings; stopObservingChanges() ends every such observation (at sign-out).
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/db/NotificationToken.h"

namespace platform::health {
class HealthStore;
}

namespace vantaline {

class HealthAppManager {
 public:
  static HealthAppManager& shared();
  // Keeps an export manager's database observation until stopObservingChanges().
  void addObservation(platform::db::NotificationToken token);
  // Invalidates every database observation of the export managers.
  void stopObservingChanges();
  size_t observationCount() const { return observations_.size(); }

  // --- The health store and the exports ---
  // The health store; none while the system keeps no health data.
  std::shared_ptr<platform::health::HealthStore> healthKitStore();
  // The user linked the app with the health store: the user default "authorised" (false when
  // absent).
  static bool isAuthorised();
  // For a user whose account came from another app: keeps the "authorised" switch on when it is
  // on and the health store has an answer for one of the written types; an absent or false
  // switch is left as it is.
  void recordAuthorisationStatuses();
  // Set when a blood-pressure import starts.
  std::atomic<bool> isSyncing{false};
  // Ends the export managers' database observations (at sign-out).
  void invalidateObservers() { stopObservingChanges(); }
  // When health data is available, asks each per-vital export manager to queue its export of the
  // readings not yet written to the health store (today: weight).
  void startAllExports();
  // The health-store export of every vital the app exports (startAllExports()).
  void syncAllVitals() { startAllExports(); }

 private:
  std::shared_ptr<platform::health::HealthStore> healthKitStore_;
  std::vector<platform::db::NotificationToken> observations_;
};

}  // namespace vantaline
