#include "region/RegionAppSupportConfiguration.h"

#include "data/CurrentUser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "base/Authentication.h"
#include "base/BuildSettings.h"
#include "network/WebService.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ParameterEncoding.h"
#include "platform/testing/Reset.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionValues.h"

namespace vantaline {

namespace supportsettings {

// The "PROD" entry of a table of strings; none for anything else.
std::optional<std::string> addressTable(const platform::Dictionary& configuration,
                                        std::string_view key) {
  const platform::Dictionary* table = regionvalues::objectOfTexts(configuration, key);
  if (!table)
    return std::nullopt;
  return regionvalues::optionalText(*table, "PROD");
}

std::optional<platform::Dictionary> table(const platform::Dictionary& configuration,
                                          std::string_view key) {
  const platform::Dictionary* found = regionvalues::object(configuration, key);
  return found ? std::optional<platform::Dictionary>(*found) : std::nullopt;
}

void replaceAll(std::string& text, std::string_view placeholder, std::string_view replacement) {
  size_t at = 0;
  while ((at = text.find(placeholder, at)) != std::string::npos) {
    text.replace(at, placeholder.size(), replacement);
    at += replacement.size();
  }
}

std::string lowerCasedText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string timestamp() {
  return "timestamp=" + std::to_string(static_cast<int64_t>(
                            std::trunc(platform::Clock::now().timeIntervalSince1970)));
}

RegionLanguageConfiguration languageSection(RegionSettingsManager& manager) {
  auto settings = manager.selectedRegionSettings();
  if (settings && settings->languageConfiguration)
    return *settings->languageConfiguration;
  WebService::forceLogoutIfLoggedIn();
  return RegionLanguageConfiguration(platform::Dictionary());
}

std::string pageLanguage() {
  return Authentication::isUserLoggedIn() ? appLocalizedLanguage() : preferredLanguageCode();
}

std::string inList(const std::string& language,
                   const std::vector<std::string>& list,
                   const std::string& fallback) {
  return std::find(list.begin(), list.end(), language) != list.end() ? language : fallback;
}

bool isAsianCountrySelected() {
  auto& manager = RegionSettingsManager::shared();
  auto selected = manager.selectedCountry();
  if (!selected)
    return false;
  auto country = manager.countryWithCode(*selected);
  return country && country->regionCode == "AS";
}

std::shared_ptr<const RegionAppSupportConfiguration> selectedSection() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appSupportConfiguration)
    return std::shared_ptr<const RegionAppSupportConfiguration>(
        settings, &*settings->appSupportConfiguration);
  return std::make_shared<const RegionAppSupportConfiguration>(platform::Dictionary());
}

}  // namespace supportsettings

RegionAppSupportConfiguration::RegionAppSupportConfiguration(const platform::Dictionary& c)
    : phoneNumberToContact(regionvalues::optionalText(c, "CONTACT_US_PHONE")),
      emailToContact(regionvalues::text(c,
                                        "CONTACT_US_EMAIL",
                                        BuildSettings::value(BuildSettings::supportEmail))),
      faqUrls(supportsettings::table(c, "FAQ_URL")),
      ekgShopUrl(supportsettings::table(c, "EKG_SHOP_URL")),
      privacyPolicyURL(supportsettings::addressTable(c, "PRIVACY_BASE_URL")
                           .value_or(BuildSettings::value(BuildSettings::privacyPolicyURL))),
      eulaURL(supportsettings::addressTable(c, "EULA_BASE_URL")
                  .value_or(BuildSettings::value(BuildSettings::eulaURL))),
      studyPolicy(supportsettings::addressTable(c, "STUDY_POLICY_BASE_URL")
                      .value_or(BuildSettings::value(BuildSettings::studyPolicyURL))),
      contactUsMainUrl(supportsettings::addressTable(c, "CONTACT_US_MAIN_URL")),
      ccpaNoticeURL(regionvalues::optionalText(c, "CCPA_NOTICE_URL")),
      ccpaRequestURL(regionvalues::optionalText(c, "CCPA_REQUEST_URL")),
      cookiePolicyURL(regionvalues::optionalText(c, "COOKIE_POLICY_URL")),
      limitSensitivePersonalInformationURL(
          regionvalues::optionalText(c, "SENSITIVE_PERSONAL_INFORMATION_URL")),
      deviceSupportURL(regionvalues::optionalText(c, "DEVICE_SUPPORT_URL")),
      faqPairingURLs(supportsettings::table(c, "FAQ_PAIRING_URL")),
      pairingInstructionUrl(supportsettings::addressTable(c, "PAIRING_INSTRUCTION_URL")
                                .value_or(BuildSettings::value(BuildSettings::privacyPolicyURL))),
      sivaroInvocationUrl(supportsettings::addressTable(c, "SIVARO_INVOCATION_URL").value_or("")),
      supportUrls(supportsettings::table(c, "SUPPORT_URL")),
      maintenanceUrl(supportsettings::addressTable(c, "APP_MAINTENANCE_URL").value_or("")),
      maintenanceHtmlUrl(supportsettings::addressTable(c, "MAINTENANCE_PAGE_URL").value_or("")),
      heartEducationUrl(supportsettings::addressTable(c, "HEART_EDUCATION_URL").value_or("")),
      afibLearnMoreURL(supportsettings::addressTable(c, "AFIB_LEARN_MORE_URL").value_or("")) {
  if (const platform::Dictionary* contact = regionvalues::objectOfTexts(c, "CONTACT_US_URL"))
    contactUsConfig = *contact;
}

std::string RegionAppSupportConfiguration::environmentOrLanguagePage(
    const std::optional<platform::Dictionary>& table,
    const std::string& defaultPage) const {
  if (!table)
    return defaultPage;
  if (auto production = regionvalues::optionalText(*table, envEndPoint))
    return *production;
  if (auto language = regionvalues::optionalText(*table, appLocalizedLanguage()))
    return *language;
  return regionvalues::optionalText(*table, "FALLBACK").value_or(defaultPage);
}

std::string RegionAppSupportConfiguration::faqURL() {
  auto section = supportsettings::selectedSection();
  return section->environmentOrLanguagePage(section->faqUrls,
                                            BuildSettings::value(BuildSettings::faqURL));
}

std::string RegionAppSupportConfiguration::ekgShopURL() {
  auto section = supportsettings::selectedSection();
  return section->environmentOrLanguagePage(section->ekgShopUrl,
                                            BuildSettings::value(BuildSettings::ekgShopURL));
}

namespace supportsettings {

std::optional<std::string> languageEntry(const std::optional<platform::Dictionary>& table) {
  if (!table)
    return std::nullopt;
  const platform::Value* entry = table->find(appLocalizedLanguage());
  if (!entry)
    entry = table->find("FALLBACK");
  const std::string* text = entry ? entry->asString() : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace supportsettings

std::optional<std::string> RegionAppSupportConfiguration::contactUsMainURL() const {
  if (!contactUsMainUrl)
    return std::nullopt;
  const auto languages = supportsettings::languageSection(RegionSettingsManager::shared());
  std::string address = *contactUsMainUrl;
  supportsettings::replaceAll(
      address, "APP_LOCALE",
      supportsettings::lowerCasedText(supportsettings::inList(
          appLocalizedLanguage(), languages.supportedLanguages, languages.fallbackLanguage)));
  return address;
}

std::optional<std::string> RegionAppSupportConfiguration::faqPairingURL() const {
  return supportsettings::languageEntry(faqPairingURLs);
}

std::optional<std::string> RegionAppSupportConfiguration::supportURL() const {
  return supportsettings::languageEntry(supportUrls);
}

std::string RegionAppSupportConfiguration::policyAddress(const std::string& stored,
                                                         bool latestVersion) const {
  const std::string language = policyPageLanguage(RegionSettingsManager::shared());
  const std::string version =
      latestVersion ? currentuser::latestPolicyVersion() : savedPolicyVersion();
  if (supportsettings::isAsianCountrySelected())
    return stored + "&" + supportsettings::timestamp();
  std::string address = stored;
  // The version and the language come from the service and the phone: encoded, they stay one
  // part of the address.
  supportsettings::replaceAll(address, "TERMS_VERSION", platform::net::percentEncoded(version));
  supportsettings::replaceAll(
      address, "APP_LOCALE",
      platform::net::percentEncoded(supportsettings::lowerCasedText(language)));
  address += "?";
  supportsettings::replaceAll(address, "APP", "TDM");
  return address + supportsettings::timestamp();
}

std::string RegionAppSupportConfiguration::policyPageURL(bool latestVersion) const {
  return policyAddress(privacyPolicyURL, latestVersion);
}

std::string RegionAppSupportConfiguration::eulaPageURL(bool latestVersion) const {
  return policyAddress(eulaURL, latestVersion);
}

std::string RegionAppSupportConfiguration::studyPolicyURL() const {
  return studyPolicy + "?" + supportsettings::timestamp();
}

std::string RegionAppSupportConfiguration::localizedPageAddress(const std::string& stored) const {
  const auto languages = supportsettings::languageSection(RegionSettingsManager::shared());
  const std::string language = supportsettings::inList(
      supportsettings::pageLanguage(), languages.supportedLanguages, languages.fallbackLanguage);
  if (supportsettings::isAsianCountrySelected())
    return stored + "&" + supportsettings::timestamp();
  std::string address = stored;
  supportsettings::replaceAll(address, "APP_LOCALE", supportsettings::lowerCasedText(language));
  return address + "?" + supportsettings::timestamp();
}

std::string RegionAppSupportConfiguration::maintenancePageURL() const {
  return localizedPageAddress(maintenanceHtmlUrl);
}

std::string RegionAppSupportConfiguration::afibLearnMorePageURL() const {
  return localizedPageAddress(afibLearnMoreURL);
}

std::string policyPageLanguage(RegionSettingsManager& manager) {
  const auto languages = supportsettings::languageSection(manager);
  return supportsettings::inList(supportsettings::pageLanguage(),
                                 languages.policySupportedLanguages,
                                 languages.policyFallbackLanguage);
}

std::string savedPolicyVersion() {
  const platform::Value stored = platform::UserDefaults::standard()->objectForKey("policyVersion");
  const std::string* version = stored.asString();
  return version ? *version : "v1";
}

std::string preferredLanguageCode() {
  const auto languages = platform::Locale::preferredLanguages();
  if (languages.empty())
    return "";
  const std::string& first = languages.front();
  const std::string language = first.substr(0, first.find('-'));
  return language == "en" ? first : language;
}

std::optional<std::string> regionCodeOfCurrentCountry() {
  struct Kept {
    std::mutex mutex;
    bool computed = false;
    std::optional<std::string> code;
  };
  static Kept* kept = [] {
    auto* made = new Kept();
    platform::testing::registerReset("vantaline.regionCodeOfCurrentCountry", [made] {
      std::lock_guard lock(made->mutex);
      made->computed = false;
      made->code.reset();
    });
    return made;
  }();
  {
    std::lock_guard lock(kept->mutex);
    if (kept->computed)
      return kept->code;
  }
  std::optional<std::string> code;
  auto& manager = RegionSettingsManager::shared();
  if (auto settings = manager.selectedRegionSettings())
    if (auto country = manager.countryWithCode(settings->regionCode))
      code = country->regionCode;
  std::lock_guard lock(kept->mutex);
  if (!kept->computed) {
    kept->computed = true;
    kept->code = code;
  }
  return kept->code;
}

}  // namespace vantaline
