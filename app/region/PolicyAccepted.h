// PolicyAccepted: the feature object that answers whether the current policy consents are all
// accepted: false while it holds none, else true exactly when every held consent is given. It
// keeps the latest consent of each purpose tagged "general".
// PPWConsentAccepted: the pulse-wave consent feature object: enabled when the region requires
// the consent, uses the consent platform and the server flag is on; it also tells whether the
// consent was given and whether the region requires it.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "region/FeatureInterfaces.h"
#include "region/UserConsent.h"

namespace vantaline {

class PolicyAccepted : public FeatureInterface, public UserConsentFeatureInterface {
 public:
  bool isEnabled() const override;
  void updateUserConsent(const UserConsent& consent) override;
  void clearUserConsents() override;

  // The consents held, by purpose id.
  std::map<std::string, UserConsent> policyConsents() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, UserConsent> policyConsents_;
};

class PPWConsentAccepted : public FeatureInterface,
                           public UserConsentFeatureInterface,
                           public UserProfileFeatureInterface,
                           public RegionSettingsFeatureInterface,
                           public ForceUpdateFeatureInterface,
                           public FeatureAcceptanceInterface,
                           public PPWFeatureInterface {
 public:
  bool isEnabled() const override;
  void updateUserConsent(const UserConsent& consent) override;
  void clearUserConsents() override;
  void updateUserProfile(const UserProfile& profile) override;
  void updateRegionSettings(const std::shared_ptr<const RegionSettings>& settings) override;
  void forceUpdate(bool oneTrustEnabledFromCloud) override;
  bool isAccepted() const override;
  bool isPPWConsentRequired() const override;

  std::atomic<bool> isPPWConsentAcceptedFromOneTrust{false};
  std::atomic<bool> ppwConsentRequired{false};
  std::atomic<bool> isOneTrustRegionEnabled{false};
  std::atomic<bool> isOneTrustEnabledFromCloud{false};
};

}  // namespace vantaline
