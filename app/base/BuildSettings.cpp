/*
 * Resolves a named setting through a chain of sources in which the first text that is not empty
 * wins. value() asks the platform's runtime lookup and then the built-in table, and the other
 * readers build on it. Nothing read is cached here, so each call repeats the lookup.
 */
#include "base/BuildSettings.h"

#include <map>
#include <string_view>

#include "platform/foundation/RuntimeSetting.h"

namespace vantaline {

namespace buildsettings {

// Built once on first use and then only read. Keys, credentials and the analytics switch have no
// entry, so value() gives an empty text for them when they are not set.
const std::map<std::string, std::string>& builtInDefaults() {
  static const std::map<std::string, std::string> defaults{
      {BuildSettings::supportEmail, "support@tandry.example"},
      {BuildSettings::privacyPolicyURL, "https://www.tandry.example/privacy-policy"},
      {BuildSettings::eulaURL, "https://www.tandry.example/eula"},
      {BuildSettings::studyPolicyURL, "https://www.tandry.example/study-policy"},
      {BuildSettings::faqURL, "https://www.tandry.example/faq"},
      {BuildSettings::ekgShopURL, "https://shop.tandry.example/ecg"},
      {BuildSettings::appStoreURL, "https://apps.tandry.example/app/id"},
      {BuildSettings::appStoreIdentifier, "1000000001"},
      {BuildSettings::partnerEcgAppStoreURL, "https://apps.tandry.example/app/id1000000002"},
      {BuildSettings::doNotSellURL, "https://www.tandry.example/do-not-sell/"},
      {BuildSettings::financialIncentiveFormURL,
       "https://privacy.tandry.example/webform/0000-form/1111-form"},
      {BuildSettings::customerPhoneNumber, "1-800-555-0199"},
      {BuildSettings::manufacturerName, "Tandry Health Devices Co., Ltd."},
      {BuildSettings::manufacturerAddress, "1 Example Park, Sample City 000-0000"},
      {BuildSettings::manufacturerCountryCode, "JP"},
      {BuildSettings::manufacturerWebAddress, "www.tandry.example"},
      {BuildSettings::euRepresentativeAddress,
       "Tandry Europe B.V., Voorbeeldstraat 1, 0000 AA Voorbeeld"},
      {BuildSettings::euRepresentativeCountry, "Netherlands"},
      {BuildSettings::euRepresentativeCountryCode, "NL"},
      {BuildSettings::ukImporterName, "Tandry Healthcare UK Ltd."},
      {BuildSettings::ukImporterStreet, "1 Example Road"},
      {BuildSettings::ukImporterDistrict, "Sample District"},
      {BuildSettings::ukImporterTown, "Exampleton"},
      {BuildSettings::ukImporterPostcode, "EX1 1AA"},
      {BuildSettings::ukImporterCountry, "United Kingdom"},
      {BuildSettings::ukImporterCountryCode, "GB"},
      {BuildSettings::udiGTIN, "04999999999999"},
  };
  return defaults;
}

}  // namespace buildsettings

std::string BuildSettings::value(const std::string& name) {
  // For FAQ_URL the environment variable is VANTALINE_FAQ_URL, while the settings file uses the
  // bare name.
  std::string found = platform::runtimeSetting(("VANTALINE_" + name).c_str(), fileName, name);
  // An empty result counts as unset, so a built-in default cannot be blanked out, only replaced by
  // other text.
  if (!found.empty())
    return found;
  // The table is const, so find() is used; operator[] would need to insert missing names.
  auto fallback = buildsettings::builtInDefaults().find(name);
  return fallback == buildsettings::builtInDefaults().end() ? "" : fallback->second;
}

// The built-in default comes before the caller's fallback, which is used only for names without
// either a setting or a default.
std::string BuildSettings::valueOr(const std::string& name, const std::string& fallback) {
  std::string found = value(name);
  return found.empty() ? fallback : found;
}

bool BuildSettings::isAnalyticsEnabled() {
  std::string set = value(analyticsEnabled);
  // Compares exact text, so "False" or "no" leaves analytics on, as does an unset value.
  return set != "0" && set != "false";
}

}  // namespace vantaline
