/*
 * Passes a profile upload to the installed MigrationServices and moves its answer to the main
 * queue.
 */
#include "migration/MigrationProfileUpload.h"

#include "migration/MigrationServices.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline::migrationupload {

bool consentFlag() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

void send(std::function<void(platform::Dictionary&)> amend,
          bool consentFlag,
          Completion completion) {
  MigrationServices::shared()->uploadProfile(
      std::move(amend), consentFlag,
      [completion = std::move(completion)](const platform::Dictionary& response) {
        // Queued even if the answer arrives on the main queue, so a caller there sees send return
        // first. The block copies the response because the reference may not outlive this
        // callback.
        platform::DispatchQueue::main()->async([completion, response] {
          if (completion)
            completion(response);
        });
      });
}

}  // namespace vantaline::migrationupload
