/*
 * Pushes from login, profile, region, server flag and consent each set their own atomic flags, and
 * isEnabled() combines them afresh on every call.
 */
#include "region/OptInTracking.h"

#include "data/UserProfile.h"
#include "region/RegionSettings.h"
#include "region/UserConsent.h"

namespace vantaline {

bool OptInTracking::isEnabled() const {
  if (!isUserLogin || isOfflineUser)
    return false;
  // A single false flag is enough to make the profile's choice count instead.
  if (isOneTrustRegionEnabled && isOneTrustUser && isOneTrustEnabledFromCloud)
    return optInUserFromOneTrust;
  return optInAnalyticsFromFromProfile;
}

void OptInTracking::updateUserConsent(const UserConsent& consent) {
  // Consents for other purposes leave the flag alone; among several analytics purposes the last
  // one pushed decides.
  if (consent.governs("analytics"))
    optInUserFromOneTrust = !consent.status;
}

void OptInTracking::updateUserProfile(const UserProfile& profile) {
  isOfflineUser = profile.isFullOffline();
  optInAnalyticsFromFromProfile = profile.optInAnalytics();
  isOneTrustUser = profile.oneTrustUser();
}

void OptInTracking::updateLoginState(bool loggedIn) {
  isUserLogin = loggedIn;
}

void OptInTracking::updateRegionSettings(const std::shared_ptr<const RegionSettings>& settings) {
  isOneTrustRegionEnabled = settings && settings->oneTrustEnabled;
}

void OptInTracking::forceUpdate(bool oneTrustEnabledFromCloud) {
  isOneTrustEnabledFromCloud = oneTrustEnabledFromCloud;
}

}  // namespace vantaline
