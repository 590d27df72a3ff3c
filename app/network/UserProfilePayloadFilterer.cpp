/*
 * Erases a fixed list of keys from its own by-value copy of the body when the flag is set, and
 * otherwise returns that copy untouched.
 */
#include "network/UserProfilePayloadFilterer.h"

namespace vantaline {

platform::Dictionary UserProfilePayloadFilterer::removeConsentFields(platform::Dictionary body,
                                                                     bool when) {
  if (!when)
    return body;
  for (const char* key :
       {"tdPolicy", "optInDate", "cloudOpt", "ccPolicy", "policy", "forceAcceptPolicy",
        "forceAcceptCcPolicy", "forceAcceptTdPolicy", "optInAnalytics", "optIn"})
    body.erase(key);
  return body;
}

}  // namespace vantaline
