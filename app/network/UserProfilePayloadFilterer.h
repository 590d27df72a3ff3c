// CloudPayloadFilterer: what filters the profile body before an upload. UserProfilePayloadFilterer
// is the one the profile uploads use: with isOTEnabled set (consent is managed by the consent
// platform) it removes the ten consent entries ("tdPolicy", "optInDate", "cloudOpt", "ccPolicy",
// "policy", "forceAcceptPolicy", "forceAcceptCcPolicy", "forceAcceptTdPolicy", "optInAnalytics",
// "optIn"); otherwise, and for every other entry, the body passes unchanged. It only removes.
#pragma once

#include "platform/foundation/Value.h"

namespace vantaline {

class CloudPayloadFilterer {
 public:
  virtual ~CloudPayloadFilterer() = default;
  virtual platform::Dictionary filter(platform::Dictionary body) const = 0;
};

class UserProfilePayloadFilterer : public CloudPayloadFilterer {
 public:
  explicit UserProfilePayloadFilterer(bool isOTEnabled) : isOTEnabled(isOTEnabled) {}

  static platform::Dictionary removeConsentFields(platform::Dictionary body, bool when);
  platform::Dictionary filter(platform::Dictionary body) const override {
    return removeConsentFields(std::move(body), isOTEnabled);
  }

  bool isOTEnabled;
};

}  // namespace vantaline
