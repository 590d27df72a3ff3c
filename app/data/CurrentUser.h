// The signed-in user's profile record and what is read from it or written to it alone: the
// profile of the stored e-mail address, its country and locale, the newest policy version it
// accepted. The user profile manager answers the same questions through these.
#pragma once

#include <optional>
#include <string>

#include "data/UserProfile.h"

namespace vantaline::currentuser {

std::optional<UserProfile> currentUserProfile();
// The profile's country is one whose locale the app takes over the region's languages.
bool isProfileCountryInLocaleList();
bool isRightToLeftLanguage(const std::string& language);
// The profile's country is that one, compared without case.
bool isUserCountry(const std::string& countryCode);
// The greatest of the profile's policy versions ("v2" before "v10"); "v1" without any.
std::string latestPolicyVersion();
// Stores the locale in the profile when it differs.
void updateProfileLocale(const std::string& language);

}  // namespace vantaline::currentuser
