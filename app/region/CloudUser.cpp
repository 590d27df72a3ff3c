/*
 * Keeps the last pushed flags and derives the answer from them on each call to isEnabled().
 */
#include "region/CloudUser.h"

#include "data/UserProfile.h"
#include "region/RegionSettings.h"
#include "region/UserConsent.h"

namespace vantaline {

bool CloudUser::isEnabled() const {
  if (!isRegionCloudCapable)
    return false;
  // If one of the three flags is false, the profile's choice decides, whatever consent was
  // recorded.
  if (isOneTrustUser && isOneTrustRegionEnabled && isOneTrustEnabledFromCloud)
    return cloudUserFromOneTrust;
  return cloudUserFromProfile;
}

void CloudUser::updateRegionSettings(const std::shared_ptr<const RegionSettings>& settings) {
  isRegionCloudCapable = settings && settings->isCloudCapable;
  isOneTrustRegionEnabled = settings && settings->oneTrustEnabled;
}

void CloudUser::updateUserConsent(const UserConsent& consent) {
  // Consents for other purposes leave the flag alone; it starts false, so without a recorded
  // choice the answer in this mode is non-cloud.
  if (consent.governs("cloudOptOut"))
    cloudUserFromOneTrust = !consent.status;
}

void CloudUser::updateUserProfile(const UserProfile& profile) {
  isOneTrustUser = profile.oneTrustUser();
  cloudUserFromProfile = profile.cloudOpt();
}

void CloudUser::forceUpdate(bool oneTrustEnabledFromCloud) {
  isOneTrustEnabledFromCloud = oneTrustEnabledFromCloud;
}

}  // namespace vantaline
