// MigrationServices: what the copy of the older app's readings asks of the synchronisation, which
// sits above the migration: the upload of a vital's new readings. The composition root installs
// the app's answer; a holder without one fails (MissingServiceError).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"

namespace vantaline {

class MigrationServices {
 public:
  virtual ~MigrationServices() = default;

  // Starts the upload of the categories' unsynchronised readings with the HTTP method.
  virtual void syncVitalData(const std::vector<VitalDataCategory>& categories,
                             const std::string& httpMethod) = 0;

  static void install(std::shared_ptr<MigrationServices> services);
  static std::shared_ptr<MigrationServices> shared();
};

}  // namespace vantaline
