// OneTrustCredential: what the consent platform's client is started with, from the region section
// "ONETRUST_CONFIGURATION": its "PROD" object (required: a region file whose section lacks it
// stops the app with "Expected OneTrust Credential") with "CDN_LOCATION" and
// "DOMAIN_IDENTIFIER". The shipped files leave both empty; empty values come from the build
// settings CONSENT_CDN_LOCATION and CONSENT_DOMAIN_IDENTIFIER.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class OneTrustCredential {
 public:
  explicit OneTrustCredential(const platform::Dictionary& configuration);

  std::string cdnLocation;
  std::string domainIdentifier;
};

}  // namespace vantaline
