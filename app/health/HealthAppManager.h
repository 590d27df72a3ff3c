// HealthAppManager: the exchange with the health store. Its export managers watch the database for
// new readings; stopObservingChanges() ends every such observation (at sign-out).
#pragma once

#include <vector>

#include "platform/db/NotificationToken.h"

namespace vantaline {

class HealthAppManager {
 public:
  static HealthAppManager& shared();
  // Keeps an export manager's database observation until stopObservingChanges().
  void addObservation(platform::db::NotificationToken token);
  // Invalidates every database observation of the export managers.
  void stopObservingChanges();
  size_t observationCount() const { return observations_.size(); }

 private:
  std::vector<platform::db::NotificationToken> observations_;
};

}  // namespace vantaline
