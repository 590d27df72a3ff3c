/*
 * Holds one object of each registered feature class and serves as the hub between the code that
 * pushes state and the code that asks questions. Notifications go through the list in registration
 * order and reach the objects that adopt the matching interface. Lookups pick an object by its
 * exact class and return null when there is none.
 */
#include "region/FeatureManager.h"

#include "platform/testing/Reset.h"
#include "region/CloudUser.h"
#include "region/OptInTracking.h"
#include "region/PolicyAccepted.h"

namespace vantaline {

namespace featuremanager {
// The dynamic type of a registered feature, the key every lookup compares with.
std::type_index typeOfFeature(const FeatureInterface& feature) {
  // typeid on a reference to a polymorphic class yields the object's real class, so asking for a
  // base or interface type finds nothing.
  return std::type_index(typeid(feature));
}
}  // namespace featuremanager

FeatureManager& FeatureManager::shared() {
  // Created on first use and never deleted, so the pointer captured by the reset callback stays
  // valid until the process ends.
  static FeatureManager* instance = [] {
    auto* made = new FeatureManager();
    platform::testing::registerReset("vantaline.FeatureManager",
                                     [made] { made->registerFeatures(); });
    return made;
  }();
  return *instance;
}

FeatureManager::FeatureManager() {
  registerFeatures();
}

void FeatureManager::registerFeatures() {
  // Assigning the list replaces every object, which discards all pushed state. Pointers handed out
  // before a reset keep their old objects alive, but those get no further notifications.
  features_ = {std::make_shared<CloudUser>(), std::make_shared<OptInTracking>(),
               std::make_shared<PolicyAccepted>(), std::make_shared<PPWConsentAccepted>()};
}

std::shared_ptr<FeatureInterface> FeatureManager::feature(std::type_index type) const {
  for (const auto& object : features_)
    if (featuremanager::typeOfFeature(*object) == type)
      return object;
  return nullptr;
}

std::shared_ptr<FeatureAcceptanceInterface> FeatureManager::acceptanceFeature(
    std::type_index type) const {
  for (const auto& object : features_)
    if (featuremanager::typeOfFeature(*object) == type)
      if (auto adopter = std::dynamic_pointer_cast<FeatureAcceptanceInterface>(object))
        return adopter;
  return nullptr;
}

std::shared_ptr<PPWFeatureInterface> FeatureManager::ppwFeature(std::type_index type) const {
  for (const auto& object : features_)
    if (featuremanager::typeOfFeature(*object) == type)
      if (auto adopter = std::dynamic_pointer_cast<PPWFeatureInterface>(object))
        return adopter;
  return nullptr;
}

void FeatureManager::notifyUserConsentChanged(const UserConsent& consent) {
  // The cast goes sideways from FeatureInterface to an unrelated interface, which works at run
  // time only because the object's class inherits both; for others it yields null and they are
  // skipped.
  for (const auto& object : features_)
    if (auto adopter = std::dynamic_pointer_cast<UserConsentFeatureInterface>(object))
      adopter->updateUserConsent(consent);
}

void FeatureManager::notifyUserConsentsCleared() {
  for (const auto& object : features_)
    if (auto adopter = std::dynamic_pointer_cast<UserConsentFeatureInterface>(object))
      adopter->clearUserConsents();
}

// The settings pointer is passed on unchecked, so adopters must accept null.
void FeatureManager::notifyRegionSettingsChanged(
    const std::shared_ptr<const RegionSettings>& settings) {
  for (const auto& object : features_)
    if (auto adopter = std::dynamic_pointer_cast<RegionSettingsFeatureInterface>(object))
      adopter->updateRegionSettings(settings);
}

void FeatureManager::notifyUserProfileChanged(const UserProfile& profile) {
  for (const auto& object : features_)
    if (auto adopter = std::dynamic_pointer_cast<UserProfileFeatureInterface>(object))
      adopter->updateUserProfile(profile);
}

}  // namespace vantaline
