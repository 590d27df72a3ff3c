// FeatureManager: the process-wide registry of feature objects: CloudUser, OptInTracking,
// PolicyAccepted and PPWConsentAccepted, made once at its creation in that order and kept for the
// process (signing out does not reset them; the next sign-in's pushes overwrite them). Lookups
// find the first object whose exact type is the one asked for (a subclass is not found by its
// base); pushes reach every object that adopts the interface, in registration order.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "region/FeatureInterfaces.h"

namespace vantaline {

class FeatureManager {
 public:
  static FeatureManager& shared();

  // The registered objects, in registration order.
  const std::vector<std::shared_ptr<FeatureInterface>>& features() const { return features_; }

  // The first object of exactly that type; nullptr when none is.
  std::shared_ptr<FeatureInterface> feature(std::type_index type) const;
  template <class T>
  std::shared_ptr<FeatureInterface> feature() const {
    return feature(std::type_index(typeid(T)));
  }
  // As feature(), when the object also adopts FeatureAcceptanceInterface.
  std::shared_ptr<FeatureAcceptanceInterface> acceptanceFeature(std::type_index type) const;
  template <class T>
  std::shared_ptr<FeatureAcceptanceInterface> acceptanceFeature() const {
    return acceptanceFeature(std::type_index(typeid(T)));
  }
  // As feature(), when the object also adopts PPWFeatureInterface.
  std::shared_ptr<PPWFeatureInterface> ppwFeature(std::type_index type) const;
  template <class T>
  std::shared_ptr<PPWFeatureInterface> ppwFeature() const {
    return ppwFeature(std::type_index(typeid(T)));
  }

  void notifyUserConsentChanged(const UserConsent& consent);
  // The consent manager forgot its consents (a sign-out, a change of country).
  void notifyUserConsentsCleared();
  // Absent settings count every region flag as false.
  void notifyRegionSettingsChanged(const std::shared_ptr<const RegionSettings>& settings);
  void notifyUserProfileChanged(const UserProfile& profile);

 private:
  FeatureManager();
  void registerFeatures();

  std::vector<std::shared_ptr<FeatureInterface>> features_;
};

}  // namespace vantaline
