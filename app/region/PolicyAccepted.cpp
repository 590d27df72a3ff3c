/*
 * Holds two consent features fed by pushes. PolicyAccepted guards a map of consents with a mutex,
 * as its answer spans several entries; PPWConsentAccepted keeps independent atomic flags and needs
 * no lock.
 */
#include "region/PolicyAccepted.h"

#include "region/RegionSettings.h"

namespace vantaline {

bool PolicyAccepted::isEnabled() const {
  std::lock_guard lock(mutex_);
  // Without this check the loop below would report an empty map as fully accepted.
  if (policyConsents_.empty())
    return false;
  for (const auto& [id, consent] : policyConsents_)
    if (!consent.status)
      return false;
  return true;
}

void PolicyAccepted::updateUserConsent(const UserConsent& consent) {
  if (!consent.governs("general"))
    return;
  std::lock_guard lock(mutex_);
  // Keyed by purpose id, so a later withdrawal replaces the earlier acceptance instead of standing
  // beside it.
  policyConsents_[consent.purposeId()] = consent;
}

void PolicyAccepted::clearUserConsents() {
  std::lock_guard lock(mutex_);
  policyConsents_.clear();
}

std::map<std::string, UserConsent> PolicyAccepted::policyConsents() const {
  // The copy is made under the lock, so callers can walk it while pushes go on.
  std::lock_guard lock(mutex_);
  return policyConsents_;
}

bool PPWConsentAccepted::isEnabled() const {
  // Says whether the consent applies, not whether it was given; isAccepted() answers that.
  return ppwConsentRequired && isOneTrustRegionEnabled && isOneTrustEnabledFromCloud;
}

void PPWConsentAccepted::updateUserConsent(const UserConsent& consent) {
  if (consent.governs("ppw"))
    isPPWConsentAcceptedFromOneTrust = consent.status;
}

void PPWConsentAccepted::clearUserConsents() {
  isPPWConsentAcceptedFromOneTrust = false;
}

void PPWConsentAccepted::updateUserProfile(const UserProfile&) {}

void PPWConsentAccepted::updateRegionSettings(
    const std::shared_ptr<const RegionSettings>& settings) {
  ppwConsentRequired = settings && settings->ppwConsentRequired;
  isOneTrustRegionEnabled = settings && settings->oneTrustEnabled;
}

void PPWConsentAccepted::forceUpdate(bool oneTrustEnabledFromCloud) {
  isOneTrustEnabledFromCloud = oneTrustEnabledFromCloud;
}

bool PPWConsentAccepted::isAccepted() const {
  return isPPWConsentAcceptedFromOneTrust;
}

bool PPWConsentAccepted::isPPWConsentRequired() const {
  return ppwConsentRequired;
}

}  // namespace vantaline
