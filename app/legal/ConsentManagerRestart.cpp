// ConsentManager: the consent reset of the account settings, which may start collection again.
#include "account/UserProfile.h"
#include "account/UserProfileManager.h"
#include "legal/ConsentManager.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

void ConsentManager::resetConsentData(bool restart) {
  platform::UserDefaults::standard()->removeObjectForKey("onlineConsentCachingKey");
  clientDataCleared_ = true;
  if (!restart)
    return;
  auto& regions = RegionSettingsManager::shared();
  auto settings = regions.selectedRegionSettings();
  auto countryCode = regions.currentCountryCode();
  if (!settings || !settings->oneTrustCredential || !countryCode)
    return;
  CollectionStart start;
  start.emailAddress = UserProfileManager::currentUserEmail();
  auto profile = UserProfile::fetch(start.emailAddress);
  start.locale = profile && !profile->locale().empty() ? profile->locale() : "en-US";
  start.countryCode = *countryCode;
  if (profile && !profile->state().empty() && profile->state() != "OTHER")
    start.state = profile->state();
  collectionStarts_.push_back(start);
}

}  // namespace vantaline
