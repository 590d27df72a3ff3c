// HealthStoreSyncServices: what the health store's screens ask of the cloud synchronisation, which
// sits above them: the health-store sync (its imports and watches) that runs when the user leaves
// the linked-apps screen or answered the permission sheet, and the import of the blood-pressure
// readings of the apps the user chose. The composition root installs the answer at start.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantaline {

class HealthStoreSyncServices {
 public:
  virtual ~HealthStoreSyncServices() = default;

  // The synchronisation's health-store sync: the imports for a linked user, then the watches.
  virtual void startHealthAppSync() = 0;
  // The blood-pressure readings other apps wrote to the store, of the apps with these bundle
  // identifiers; the completion hears whether anything was stored.
  virtual void importBloodPressureFromHealthApp(
      const std::vector<std::optional<std::string>>& bundleIdentifiers,
      std::function<void(bool stored)> completion) = 0;

  static void install(std::shared_ptr<HealthStoreSyncServices> services);
  static std::shared_ptr<HealthStoreSyncServices> shared();
};

}  // namespace vantaline
