// HealthStoreSyncServices: what the health store's screens ask of the cloud synchronisation, which
// sits above them: the health-store sync (its imports and watches) that runs when the user leaves
// the linked-apps screen or answered the permission sheet. The composition root installs the
// answer at start.
#pragma once

#include <memory>

namespace vantaline {

class HealthStoreSyncServices {
 public:
  virtual ~HealthStoreSyncServices() = default;

  // The synchronisation's health-store sync: the imports for a linked user, then the watches.
  virtual void startHealthAppSync() = 0;

  static void install(std::shared_ptr<HealthStoreSyncServices> services);
  static std::shared_ptr<HealthStoreSyncServices> shared();
};

}  // namespace vantaline
