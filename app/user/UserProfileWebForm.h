// UserProfileWebForm: the two forms in which the profile travels to and from the web service. The
// download form keeps most fields inside "attributes" and is read into a free-standing
// UserProfile; the upload form is one flat dictionary built from a stored profile, with the time
// zone and the locale of the moment. Consent entries are left alone while the consent platform
// holds the user's consents; a North American user always keeps cloud storage on.
#pragma once

#include <optional>
#include <string>

#include "data/UserProfile.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class UserProfileWebForm {
 public:
  // The selected region uses the consent platform, the current user's stored profile is a
  // consent-platform user and the user default "onetrustenabled" is on.
  static bool isConsentPlatformActive();

  // A free-standing profile from a downloaded profile object; a missing entry or one of another
  // type takes its default. Reads the stored profile (consent condition, age group) only.
  static UserProfile profile(const platform::Dictionary& dictionary);
  // The upload form of the profile stored under exactly that address; none when there is none.
  static std::optional<platform::Dictionary> uploadDictionary(const std::string& emailAddress);
  // The upload form of a profile record.
  static platform::Dictionary uploadDictionary(const UserProfile& profile);
};

}  // namespace vantaline
