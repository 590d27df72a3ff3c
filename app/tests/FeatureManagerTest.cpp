// The feature registry and its four feature objects: lookups by exact type, pushes to adopters,
// and each object's answer.
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettings.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using namespace vantaline;

// Adopts everything CloudUser does, but is not registered.
class CloudUserVariant : public CloudUser {};

// The features go in as one string that may hold several tags: "general,ppw" makes a list with a
// single element, and telling the tags apart is left to the feature objects.
UserConsent consent(const std::string& id, bool status, const std::string& features) {
  UserConsent made;
  made.purpose.id = id;
  made.purpose.attributes.tdFeature = std::vector<std::string>{features};
  made.status = status;
  return made;
}

std::shared_ptr<const RegionSettings> region(bool cloud, bool oneTrust, bool ppw) {
  platform::Dictionary configuration{{"IS_CLOUD_CAPABLE", platform::Value(cloud)},
                                     {"IS_ONETRUST_ENABLED", platform::Value(oneTrust)},
                                     {"IS_PPW_CONSENT_REQUIRED", platform::Value(ppw)}};
  return std::make_shared<const RegionSettings>(configuration);
}

class FeatureManagerTest : public RegionTest {
 protected:
  // The tests work on the one shared manager, so a feature object fetched before a push shows the
  // effect of that push afterwards.
  static FeatureManager& manager() { return FeatureManager::shared(); }
  template <class T>
  static std::shared_ptr<T> object() {
    // The manager answers with a general feature type; the cast gives access to the concrete
    // members, and yields null if nothing is registered under T.
    return std::dynamic_pointer_cast<T>(manager().feature<T>());
  }
};

TEST_F(FeatureManagerTest, LookupsAreByExactRegisteredType) {
  ASSERT_EQ(manager().features().size(), 4u);
  EXPECT_TRUE(object<CloudUser>());
  EXPECT_TRUE(object<OptInTracking>());
  EXPECT_TRUE(object<PolicyAccepted>());
  EXPECT_TRUE(object<PPWConsentAccepted>());
  // A subclass would pass a cast to CloudUser, yet it is not found: the registered type itself is
  // the key.
  EXPECT_EQ(manager().feature<CloudUserVariant>(), nullptr);
  // Being registered is not enough for the narrower lookups. CloudUser is no acceptance feature
  // and OptInTracking no PPW feature, so both give null.
  EXPECT_EQ(manager().acceptanceFeature<CloudUser>(), nullptr);
  EXPECT_EQ(manager().ppwFeature<OptInTracking>(), nullptr);
  EXPECT_TRUE(manager().acceptanceFeature<PPWConsentAccepted>());
  EXPECT_TRUE(manager().ppwFeature<PPWConsentAccepted>());
  for (const auto& feature : manager().features())
    EXPECT_FALSE(feature->isEnabled());                                       // nothing pushed yet
  EXPECT_EQ(manager().feature<CloudUser>(), manager().feature<CloudUser>());  // one shared object
}

TEST_F(FeatureManagerTest, AbsentRegionSettingsClearTheRegionFlagsOfTheirAdopters) {
  manager().notifyRegionSettingsChanged(region(true, true, true));
  // Gives the policy feature a state of its own, so that the end of the test can show it untouched
  // by the cleared region.
  manager().notifyUserConsentChanged(consent("p1", true, "general"));
  auto cloud = object<CloudUser>();
  auto tracking = object<OptInTracking>();
  auto ppw = object<PPWConsentAccepted>();
  EXPECT_TRUE(cloud->isRegionCloudCapable && cloud->isOneTrustRegionEnabled);
  EXPECT_TRUE(tracking->isOneTrustRegionEnabled);
  EXPECT_TRUE(ppw->isPPWConsentRequired() && ppw->isOneTrustRegionEnabled);

  // Null is a valid push that means no settings: the flags fall back to false instead of keeping
  // their last values.
  manager().notifyRegionSettingsChanged(nullptr);
  EXPECT_FALSE(cloud->isRegionCloudCapable || cloud->isOneTrustRegionEnabled);
  EXPECT_FALSE(tracking->isOneTrustRegionEnabled);
  EXPECT_FALSE(ppw->isPPWConsentRequired() || ppw->isOneTrustRegionEnabled);
  EXPECT_TRUE(object<PolicyAccepted>()->isEnabled());  // not a region adopter
}

TEST_F(FeatureManagerTest, TheCloudUser) {
  auto cloud = object<CloudUser>();
  vantaline::UserProfile profile;
  profile.setCloudOpt(true);
  manager().notifyUserProfileChanged(profile);
  EXPECT_FALSE(cloud->isEnabled());  // the region is not cloud-capable
  manager().notifyRegionSettingsChanged(region(true, true, false));
  EXPECT_TRUE(cloud->isEnabled());  // not in consent-platform mode: the profile decides

  profile.setOneTrustUser(true);
  manager().notifyUserProfileChanged(profile);
  // The forced update is the last of three conditions for consent-platform mode, after the
  // region's flag and the user's, both pushed above. From here the consent decides, although the
  // profile's cloud choice is still on.
  for (const auto& f : manager().features())
    if (auto adopter = std::dynamic_pointer_cast<ForceUpdateFeatureInterface>(f))
      adopter->forceUpdate(true);
  EXPECT_FALSE(cloud->isEnabled());  // consent-platform mode, no "cloudOptOut" consent yet
  // The tag names an opt-out, so the status works in reverse: a false one means the user has not
  // opted out.
  manager().notifyUserConsentChanged(consent("c", false, "analytics,cloudOptOut"));
  EXPECT_TRUE(cloud->isEnabled());  // consent withdrawn: cloud
  // Tags are split at commas without trimming. This push therefore carries no matching tag, and
  // the withdrawn consent from before stays in force.
  manager().notifyUserConsentChanged(consent("c", true, "analytics, cloudOptOut"));
  EXPECT_TRUE(cloud->isEnabled());  // " cloudOptOut" is another tag
  UserConsent untagged;
  untagged.purpose.id = "c";
  untagged.status = true;
  manager().notifyUserConsentChanged(untagged);
  EXPECT_TRUE(cloud->isEnabled());
  // Now the exact tag comes with a true status: the opt-out is in effect and the cloud is off.
  manager().notifyUserConsentChanged(consent("c", true, "cloudOptOut"));
  EXPECT_FALSE(cloud->isEnabled());
}

TEST_F(FeatureManagerTest, AnalyticsOptIn) {
  auto tracking = object<OptInTracking>();
  vantaline::UserProfile profile;  // analytics opt-in is on by default
  manager().notifyUserProfileChanged(profile);
  EXPECT_FALSE(tracking->isEnabled());  // not signed in
  for (const auto& f : manager().features())
    if (auto adopter = std::dynamic_pointer_cast<LoginFeatureInterface>(f))
      adopter->updateLoginState(true);
  EXPECT_TRUE(tracking->isEnabled());
  // Full offline use overrides both the login and the opt-in, and lifting it needs no new login.
  profile.setIsFullOffline(true);
  manager().notifyUserProfileChanged(profile);
  EXPECT_FALSE(tracking->isEnabled());
  profile.setIsFullOffline(false);
  profile.setOneTrustUser(true);
  manager().notifyUserProfileChanged(profile);
  manager().notifyRegionSettingsChanged(region(false, true, false));
  tracking->forceUpdate(true);
  EXPECT_FALSE(tracking->isEnabled());  // consent-platform mode without an analytics consent
  // As with the cloud's tag, a false status enables the feature, while having no such consent at
  // all leaves it disabled.
  manager().notifyUserConsentChanged(consent("a", false, "analytics"));
  EXPECT_TRUE(tracking->isEnabled());
}

TEST_F(FeatureManagerTest, PolicyAndPulseWaveConsents) {
  auto policy = object<PolicyAccepted>();
  EXPECT_FALSE(policy->isEnabled());
  manager().notifyUserConsentChanged(consent("p1", true, "general"));
  // Every policy consent held must be true: p1 is accepted but p2 is not, so the policy as a whole
  // is not.
  manager().notifyUserConsentChanged(consent("p2", false, "general,ppw"));
  EXPECT_FALSE(policy->isEnabled());
  manager().notifyUserConsentChanged(consent("p2", true, "general,ppw"));  // replaces p2
  EXPECT_TRUE(policy->isEnabled());
  manager().notifyUserConsentChanged(consent("p3", false, "analytics"));  // not a policy
  EXPECT_TRUE(policy->isEnabled());
  // p1 and p2 carry the tag "general"; p3 does not, so its false status neither counts nor blocks.
  EXPECT_EQ(policy->policyConsents().size(), 2u);

  auto ppw = manager().acceptanceFeature<PPWConsentAccepted>();
  EXPECT_TRUE(ppw->isAccepted());  // p2 carries "ppw"
  auto pulseWave = object<PPWConsentAccepted>();
  manager().notifyRegionSettingsChanged(region(false, true, true));
  // The consent is accepted and the region requires it, but the feature stays off until the update
  // is forced.
  EXPECT_FALSE(pulseWave->isEnabled());
  pulseWave->forceUpdate(true);
  EXPECT_TRUE(pulseWave->isEnabled());
}

}  // namespace
}  // namespace apptest
