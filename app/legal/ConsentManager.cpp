#include "legal/ConsentManager.h"

#include "base/CurrentUserEmail.h"

#include "data/UserProfile.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

ConsentManager& ConsentManager::shared() {
  static ConsentManager* instance = [] {
    auto* made = new ConsentManager();
    platform::testing::registerReset("vantaline.ConsentManager",
                                     [made] { *made = ConsentManager(); });
    return made;
  }();
  return *instance;
}

void ConsentManager::resetClient() {
  isInitialized = false;
  consents.clear();
  platform::UserDefaults::standard()->removeObjectForKey("onlineConsentCachingKey");
  clientDataCleared_ = true;
}

void ConsentManager::start(const std::optional<std::string>& state,
                           std::function<void(bool, int)> completion) {
  auto& regions = RegionSettingsManager::shared();
  auto settings = regions.selectedRegionSettings();
  auto country = regions.currentCountryCode();
  if (!settings || !settings->oneTrustCredential || !country) {
    if (completion)
      completion(true, 2);
    return;
  }
  StartRequest request;
  request.identifier = storedUserEmail();
  auto profile = UserProfile::fetch(request.identifier);
  request.language = profile && !profile->locale().empty() ? profile->locale() : "en-US";
  request.countryCode = *country;
  if (state && *state != "OTHER")
    request.state = state;
  startRequests.push_back(request);
  isInitialized = true;
  clientDataCleared_ = false;
  const int status = clientStartStatus;
  platform::DispatchQueue::main()->async([completion = std::move(completion), status] {
    if (completion)
      completion(status == 4, status);
  });
}

}  // namespace vantaline
