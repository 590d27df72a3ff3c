// OptInTracking: the feature object that answers whether analytics may be sent: only for a
// signed-in user who is not a full-offline user and whose analytics consent is given, taken from
// the consent platform in consent-platform mode (consent-platform region, user and server flag)
// and from the profile otherwise. Consent given to an "analytics" purpose means opted out. Flags
// may be read from any thread.
#pragma once

#include <atomic>

#include "region/FeatureInterfaces.h"

namespace vantaline {

class OptInTracking : public FeatureInterface,
                      public UserConsentFeatureInterface,
                      public UserProfileFeatureInterface,
                      public LoginFeatureInterface,
                      public RegionSettingsFeatureInterface,
                      public ForceUpdateFeatureInterface {
 public:
  bool isEnabled() const override;
  void updateUserConsent(const UserConsent& consent) override;
  void updateUserProfile(const UserProfile& profile) override;
  void updateLoginState(bool loggedIn) override;
  void updateRegionSettings(const std::shared_ptr<const RegionSettings>& settings) override;
  void forceUpdate(bool oneTrustEnabledFromCloud) override;

  std::atomic<bool> isUserLogin{false};
  std::atomic<bool> isOfflineUser{false};
  std::atomic<bool> optInAnalyticsFromFromProfile{false};
  std::atomic<bool> optInUserFromOneTrust{false};
  std::atomic<bool> isOneTrustUser{false};
  std::atomic<bool> isOneTrustRegionEnabled{false};
  std::atomic<bool> isOneTrustEnabledFromCloud{false};
};

}  // namespace vantaline
