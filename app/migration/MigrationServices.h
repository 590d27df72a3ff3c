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
  // The profile upload, POST "/user" with the consent platform's flag: the cloud's copy first,
  // then the profile body built from what is stored with the caller's changes applied; the
  // completion gets the web client's answer once (its own error answer when offline; the cloud's
  // copy unanswered, that answer and nothing sent; without a profile {"success": false}).
  virtual void uploadProfile(std::function<void(platform::Dictionary&)> amend,
                             bool consentFlag,
                             std::function<void(const platform::Dictionary&)> completion) = 0;
  // Queues an upload of the signed-in user's profile.
  virtual void syncProfile() = 0;

  static void install(std::shared_ptr<MigrationServices> services);
  static std::shared_ptr<MigrationServices> shared();
};

}  // namespace vantaline
