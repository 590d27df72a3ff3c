// CloudUser: the feature object that answers whether the signed-in user keeps data in the cloud.
// False unless the region is cloud-capable; then, in consent-platform mode (a consent-platform
// user in a consent-platform region with the server flag on), the consent platform's cloud
// choice, otherwise the profile's. Consent given to a "cloudOptOut" purpose means non-cloud. Flags
// may be read from any thread; each push overwrites only the flags it carries.
#pragma once

#include <atomic>

#include "region/FeatureInterfaces.h"

namespace vantaline {

class CloudUser : public FeatureInterface,
                  public RegionSettingsFeatureInterface,
                  public UserConsentFeatureInterface,
                  public UserProfileFeatureInterface,
                  public ForceUpdateFeatureInterface {
 public:
  bool isEnabled() const override;
  void updateRegionSettings(const std::shared_ptr<const RegionSettings>& settings) override;
  void updateUserConsent(const UserConsent& consent) override;
  void updateUserProfile(const UserProfile& profile) override;
  void forceUpdate(bool oneTrustEnabledFromCloud) override;

  std::atomic<bool> cloudUserFromOneTrust{false};
  std::atomic<bool> cloudUserFromProfile{false};
  std::atomic<bool> isRegionCloudCapable{false};
  std::atomic<bool> isOneTrustUser{false};
  std::atomic<bool> isOneTrustRegionEnabled{false};
  std::atomic<bool> isOneTrustEnabledFromCloud{false};
};

}  // namespace vantaline
