#include "devices/telehealth/PilotStudyViewModel.h"

#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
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
    const platform::Dictionary& body,
    std::function<void(const platform::Dictionary&)> completion) {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const bool consentPlatform = settings && settings->oneTrustEnabled &&
                               platform::UserDefaults::standard()->boolForKey("onetrustenabled");
  CloudDataManager::performProfileRequest(
      ProfileRequestType::saveUser(body, consentPlatform),
      [completion = std::move(completion)](const platform::Dictionary& answer) {
        if (completion)
          completion(answer);
      },
      WebService::create());
}

}  // namespace vantaline
