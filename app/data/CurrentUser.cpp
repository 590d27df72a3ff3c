/*
 * Answers questions about the profile of the stored e-mail address and writes its locale back.
 * Each profile-based function fetches the record anew through currentUserProfile and has a
 * fallback when there is none: false, "v1" or no write. Country checks fold case first, and policy
 * versions are ranked by a comparison that reads digit runs as numbers.
 */
#include "data/CurrentUser.h"

#include <algorithm>
#include <cctype>

#include "base/CurrentUserEmail.h"
#include "platform/db/Database.h"

namespace vantaline::currentuser {

namespace {

std::string lowerCasedCountry(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "v2" before "v10": runs of digits compare by their number.
bool policyVersionBefore(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = std::isdigit(static_cast<unsigned char>(a[i]));
    const bool digitB = std::isdigit(static_cast<unsigned char>(b[j]));
    if (digitA && digitB) {
      size_t endA = i, endB = j;
      while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])))
        ++endA;
      while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])))
        ++endB;
      std::string numberA = a.substr(i, endA - i), numberB = b.substr(j, endB - j);
      // For a run of zeros only, find_first_not_of gives npos and min turns that into the length,
      // so "00" becomes empty and equals "0".
      numberA.erase(0, std::min(numberA.find_first_not_of('0'), numberA.size()));
      numberB.erase(0, std::min(numberB.find_first_not_of('0'), numberB.size()));
      // Without leading zeros the longer number is the greater, and no conversion can overflow:
      // for "v2" and "v10" the lengths are 1 and 2, so "v2" comes first.
      if (numberA.size() != numberB.size())
        return numberA.size() < numberB.size();
      if (numberA != numberB)
        return numberA < numberB;
      // Equal numbers may differ in length, as "01" and "1" do, so each index moves to its own
      // end.
      i = endA;
      j = endB;
      continue;
    }
    if (a[i] != b[j])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // At least one text has run out: the one with less left comes first, so "v1" precedes "v1.1",
  // and equal texts give false, as max_element's ordering requires.
  return a.size() - i < b.size() - j;
}

}  // namespace

std::optional<UserProfile> currentUserProfile() {
  return UserProfile::fetch(storedUserEmail());
}

bool isProfileCountryInLocaleList() {
  auto profile = currentUserProfile();
  if (!profile)
    return false;
  auto country = profile->country();
  if (!country || country->empty())
    return false;
  std::string upper = *country;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* listed : {"TR", "SA", "GE", "AE", "KZ", "UA"})
    if (upper == listed)
      return true;
  return false;
}

bool isRightToLeftLanguage(const std::string& language) {
  return language == "ar";
}

bool isUserCountry(const std::string& countryCode) {
  auto profile = currentUserProfile();
  if (!profile)
    return false;
  auto country = profile->country();
  if (!country || country->empty())
    return false;
  return lowerCasedCountry(*country) == lowerCasedCountry(countryCode);
}

std::string latestPolicyVersion() {
  auto profile = currentUserProfile();
  if (!profile)
    return "v1";
  auto versions = profile->policyVersions();
  if (versions.empty())
    return "v1";
  return *std::max_element(versions.begin(), versions.end(), policyVersionBefore);
}

void updateProfileLocale(const std::string& language) {
  auto profile = currentUserProfile();
  if (!profile || profile->locale() == language)
    return;
  auto database = platform::db::Database::open();
  if (!database)
    return;
  // The locale is set on a detached copy, which reaches the database only through the add inside
  // the write.
  UserProfile copy(profile->detachedCopy());
  copy.setLocale(language);
  (void)(*database)->write([&] { (*database)->add(copy, platform::db::UpdatePolicy::modified); });
}

}  // namespace vantaline::currentuser
