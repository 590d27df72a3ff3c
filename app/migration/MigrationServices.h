// MigrationServices: what the migration asks of the synchronisation, which sits above it: the
// upload of a vital's new readings copied from the older app, and the profile uploads of the
// migration screens. The composition root installs
// the app's answer; a holder without one fails (MissingServiceError).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MigrationServices {
 public:
  virtual ~MigrationServices() = default;

  // Starts the upload of the categories' unsynchronised readings with the HTTP method.
  virtual void syncVitalData(const std::vector<VitalDataCategory>& categories,
                             const std::string& httpMethod) = 0;
  // POST "/user" with the profile body and the consent platform's flag; the completion gets the
  // web client's answer once (its own error answer when offline).
  virtual void uploadProfile(const platform::Dictionary& body,
                             bool consentFlag,
                             std::function<void(const platform::Dictionary&)> completion) = 0;
  // Queues an upload of the signed-in user's profile.
  virtual void syncProfile() = 0;

  static void install(std::shared_ptr<MigrationServices> services);
  static std::shared_ptr<MigrationServices> shared();
};

}  // namespace vantaline
