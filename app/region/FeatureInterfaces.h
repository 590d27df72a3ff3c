// The interfaces of feature objects. A feature object answers one yes-or-no question about the
// signed-in user (FeatureInterface::isEnabled) from what the app has pushed into it; each other
// interface is one kind of push or question, adopted on its own (none extends FeatureInterface).
// FeatureManager finds adopters by asking each registered object.
#pragma once

#include <memory>

namespace vantaline {

struct RegionSettings;
class UserProfile;
struct UserConsent;

class FeatureInterface {
 public:
  virtual ~FeatureInterface() = default;
  virtual bool isEnabled() const = 0;
};

class RegionSettingsFeatureInterface {
 public:
  virtual ~RegionSettingsFeatureInterface() = default;
  // The selected region settings; absent settings count every region flag as false.
  virtual void updateRegionSettings(const std::shared_ptr<const RegionSettings>& settings) = 0;
};

class UserConsentFeatureInterface {
 public:
  virtual ~UserConsentFeatureInterface() = default;
  virtual void updateUserConsent(const UserConsent& consent) = 0;
  // The consents recorded so far were another user's or another country's: none is known now.
  virtual void clearUserConsents() {}
};

class UserProfileFeatureInterface {
 public:
  virtual ~UserProfileFeatureInterface() = default;
  virtual void updateUserProfile(const UserProfile& profile) = 0;
};

class LoginFeatureInterface {
 public:
  virtual ~LoginFeatureInterface() = default;
  // Whether a user is signed in (the "isUserLoggedIn" user default).
  virtual void updateLoginState(bool loggedIn) = 0;
};

class ForceUpdateFeatureInterface {
 public:
  virtual ~ForceUpdateFeatureInterface() = default;
  // The server setting "oneTrustEnabled" of the application settings is "1".
  virtual void forceUpdate(bool oneTrustEnabledFromCloud) = 0;
};

class FeatureAcceptanceInterface {
 public:
  virtual ~FeatureAcceptanceInterface() = default;
  // Whether the consent the object stands for has been given.
  virtual bool isAccepted() const = 0;
};

class PPWFeatureInterface {
 public:
  virtual ~PPWFeatureInterface() = default;
  // Whether the region requires the pulse-wave data consent.
  virtual bool isPPWConsentRequired() const = 0;
};

}  // namespace vantaline
