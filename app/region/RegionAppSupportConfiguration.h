// RegionAppSupportConfiguration: the support section ("APP_SUPPORT_CONFIGURATION") of a region
// configuration: how users reach support, where the legal texts and the other web pages live, and
// the operations that turn a stored address into the address opened (language, placeholders and a
// time stamp, so that web caches never serve an old page). Built from one table, immutable, never
// fails: an address table is a table of strings whose "PROD" entry holds the address (anything
// else counts as missing); a language table maps app languages and "FALLBACK" to addresses.
// Readers without a support section use one built from an empty table (no sign-out).
//
// Languages of the page operations: the app language is appLocalizedLanguage(); the page language
// is the app language for a signed-in user, else preferredLanguageCode(); a language that the
// region's list does not hold is replaced by that list's fallback (policy languages for the privacy
// policy and licence agreement, app languages for the others). Placeholders: "TERMS_VERSION",
// "APP_LOCALE" (the lower-cased language) and "APP" ("TDM"). The time stamp is "timestamp=" and the
// whole seconds since 1970 of the clock. For a selected country of region "AS" the stored address
// is used as it is, with "&" and the time stamp.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class RegionSettingsManager;

class RegionAppSupportConfiguration {
 public:
  explicit RegionAppSupportConfiguration(const platform::Dictionary& configuration);

  // The FAQ and ECG shop pages of the selected region's section: its "PROD" entry, else the entry
  // of the app language, else "FALLBACK", else the build's default page.
  static std::string faqURL();
  static std::string ekgShopURL();

  // The web contact page with "APP_LOCALE" filled; none without one.
  std::optional<std::string> contactUsMainURL() const;
  // The entry of the app language, else "FALLBACK", when it is a string; none otherwise.
  std::optional<std::string> faqPairingURL() const;
  std::optional<std::string> supportURL() const;
  // With true the newest policy version of the user's profile, with false the saved one.
  std::string policyPageURL(bool latestVersion) const;
  std::string eulaPageURL(bool latestVersion) const;
  std::string studyPolicyURL() const;
  std::string maintenancePageURL() const;
  std::string afibLearnMorePageURL() const;

  std::optional<std::string> phoneNumberToContact;
  std::string emailToContact;
  std::optional<platform::Dictionary> faqUrls;
  std::optional<platform::Dictionary> ekgShopUrl;
  std::string privacyPolicyURL;
  std::string eulaURL;
  std::string studyPolicy;
  std::optional<std::string> contactUsMainUrl;
  std::optional<std::string> ccpaNoticeURL;
  std::optional<std::string> ccpaRequestURL;
  std::optional<std::string> cookiePolicyURL;
  std::optional<std::string> limitSensitivePersonalInformationURL;
  std::optional<std::string> deviceSupportURL;
  // The contact line by language: the app language's entry, else "FALLBACK".
  platform::Dictionary contactUsConfig;
  std::optional<platform::Dictionary> faqPairingURLs;
  std::string pairingInstructionUrl;
  std::string sivaroInvocationUrl;
  std::optional<platform::Dictionary> supportUrls;
  std::string maintenanceUrl;
  std::string maintenanceHtmlUrl;
  std::string heartEducationUrl;
  std::string envEndPoint = "PROD";
  std::string afibLearnMoreURL;

 private:
  std::string environmentOrLanguagePage(const std::optional<platform::Dictionary>& table,
                                        const std::string& defaultPage) const;
  std::string policyAddress(const std::string& stored, bool latestVersion) const;
  std::string localizedPageAddress(const std::string& stored) const;
};

// The language of the policy pages: the page language (the app language for a signed-in user,
// else preferredLanguageCode()) when the manager's region lists it among its policy languages,
// else the region's policy fallback language. Without a language section a signed-in user is
// signed out and the section counts as empty.
std::string policyPageLanguage(RegionSettingsManager& manager);
// The "policyVersion" user default when it is a string, else "v1".
std::string savedPolicyVersion();
// The phone's first preferred language: whole ("en-GB") when its language part is "en", else the
// language part ("pt" for "pt-BR"); empty when the phone lists none.
std::string preferredLanguageCode();
// The region code of the country whose code is the selected region settings' regionCode ("EU"),
// computed at the first call and kept for the process; none without settings or such a country.
std::optional<std::string> regionCodeOfCurrentCountry();

}  // namespace vantaline
