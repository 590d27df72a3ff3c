#include "devices/telehealth/PilotStudyViewModel.h"

#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationOperation.h"
#include "user/UserProfileManager.h"

namespace vantaline {

std::optional<UserProfile> PilotStudyViewModel::addPilotStudyPolicy() const {
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!stored)
    return std::nullopt;
  UserProfile copy(stored->detachedCopy());
  // Each agreement is one entry: an earlier "pilot" is not looked for.
  auto names = copy.studyPolicyNames();
  names.push_back(pilotStudyPolicy);
  copy.setStudyPolicies(names);
  return copy;
}

void PilotStudyViewModel::uploadProfile(
    std::function<void(platform::Dictionary&)> amend,
    std::function<void(const platform::Dictionary&)> completion) {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const bool consentPlatform = settings && settings->oneTrustEnabled &&
                               platform::UserDefaults::standard()->boolForKey("onetrustenabled");
  ProfileOperation::uploadProfile(
      std::move(amend), consentPlatform,
      [completion = std::move(completion)](const platform::Dictionary& answer) {
        if (completion)
          completion(answer);
      });
}

}  // namespace vantaline
