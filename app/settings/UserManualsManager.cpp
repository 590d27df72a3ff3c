#include "settings/UserManualsManager.h"

#include <algorithm>
#include <cctype>

#include "base/AppLanguage.h"
#include "base/Authentication.h"
#include "data/UserProfile.h"
#include "network/WebService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ParameterEncoding.h"
#include "region/Country.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionValues.h"
#include "ui/Localization.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The "PROD" template of an object, or the text itself.
std::string productionTemplate(const platform::Dictionary& entry, std::string_view key) {
  if (const platform::Dictionary* environments = regionvalues::object(entry, key))
    return regionvalues::text(*environments, "PROD");
  return regionvalues::text(entry, key);
}

std::optional<std::string> regionOfCountry(const std::string& code) {
  if (auto countries = RegionSettingsManager::shared().sortedCountryList())
    for (const auto& country : *countries)
      if (country.countryCode == code)
        return country.regionCode;
  return std::nullopt;
}

std::string profileCountry() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile ? profile->country().value_or("") : "";
}

std::string userRegion() {
  const std::string country = profileCountry();
  return country.empty() ? "NA" : regionOfCountry(country).value_or("NA");
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return platform::lowercased(a) == platform::lowercased(b);
}

// The language of device and app manuals.
std::string manualLanguage() {
  const std::string language =
      Authentication::isUserLoggedIn() ? appLocalizedLanguage() : preferredLanguageCode();
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->languageConfiguration)
    WebService::forceLogoutIfLoggedIn();
  const RegionLanguageConfiguration configuration = settings && settings->languageConfiguration
                                                        ? *settings->languageConfiguration
                                                        : RegionLanguageConfiguration({});
  return contains(configuration.supportedLanguages, language) ? language
                                                              : configuration.fallbackLanguage;
}

std::string cautionsLanguage(const UserManual& manual) {
  if (manual.supportedLocales.empty())
    return manual.fallbackLocale;
  const std::string saved =
      platform::UserDefaults::standard()->stringForKey(appLanguageDefaultsKey).value_or("en-US");
  for (const auto& locale : manual.supportedLocales)
    if (equalIgnoringCase(locale, saved))
      return appLocalizedLanguage();
  return manual.fallbackLocale;
}

}  // namespace

UserManual::UserManual(const platform::Dictionary& entry)
    : deviceType(regionvalues::text(entry, "DEVICE_TYPE")),
      deviceIDs(regionvalues::texts(entry, "DEVICE_ID")),
      deviceName(regionvalues::text(entry, "DEVICE_NAME")),
      deviceRegion(regionvalues::texts(entry, "DEVICE_REGION")),
      deviceManual(productionTemplate(entry, "DEVICE_MANUAL")),
      appManual(productionTemplate(entry, "APP_MANUAL")),
      cautions(productionTemplate(entry, "CAUTIONS")),
      disclaimerMessage(regionvalues::text(entry, "DISCLAIMER_MESSAGE")),
      usageInstructionScreen(regionvalues::text(entry, "USAGE_INSTRUCTION_SCREEN")),
      supportedLocales(regionvalues::texts(entry, "SUPPORTED_LOCALES")),
      fallbackLocale(regionvalues::text(entry, "FALLBACK_LOCALE")) {}

UserManualsManager& UserManualsManager::shared() {
  static UserManualsManager* manager = new UserManualsManager();
  return *manager;
}

std::vector<UserManual> UserManualsManager::userManuals() const {
  auto path = platform::Bundle::main().pathForResource("UserManual", "json");
  if (!path)
    return {};
  auto text = platform::files::readText(*path);
  if (!text)
    return {};
  auto parsed = platform::Json::parse(*text);
  const platform::Array* entries = parsed ? parsed->asArray() : nullptr;
  if (!entries || !std::all_of(entries->begin(), entries->end(),
                               [](const platform::Value& entry) { return entry.isDictionary(); }))
    return {};
  std::vector<UserManual> manuals;
  for (const auto& entry : *entries)
    manuals.emplace_back(*entry.asDictionary());
  return filterAndSort(std::move(manuals));
}

std::vector<UserManual> UserManualsManager::filterAndSort(std::vector<UserManual> all) {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const RegionDevicesConfiguration devices = settings && settings->devicesConfiguration
                                                 ? *settings->devicesConfiguration
                                                 : RegionDevicesConfiguration({});
  auto kept = supportedManuals(manuals(std::move(all), userRegion()), devices.supportedEKGDevices,
                               devices.supportedDevices);
  std::vector<std::pair<std::string, UserManual>> keyed;
  for (auto& manual : kept)
    keyed.emplace_back(platform::lowercased(manual.deviceName), std::move(manual));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  kept.clear();
  for (auto& [name, manual] : keyed)
    kept.push_back(std::move(manual));
  return kept;
}

std::vector<UserManual> UserManualsManager::manuals(std::vector<UserManual> all,
                                                    const std::string& region) {
  std::erase_if(all,
                [&](const UserManual& manual) { return !contains(manual.deviceRegion, region); });
  return all;
}

std::vector<UserManual> UserManualsManager::supportedManuals(
    std::vector<UserManual> all,
    const std::vector<std::string>& supportedEKGDevices,
    const std::vector<std::vector<std::string>>& supportedDevices) {
  std::erase_if(all, [&](const UserManual& manual) {
    return !isSupported(manual, supportedEKGDevices, supportedDevices);
  });
  return all;
}

bool UserManualsManager::isSupported(
    const UserManual& manual,
    const std::vector<std::string>& supportedEKGDevices,
    const std::vector<std::vector<std::string>>& supportedDevices) {
  if (manual.deviceIDs.size() < 2)
    return false;
  const std::string& first = manual.deviceIDs[0];
  const std::string& second = manual.deviceIDs[1];
  if (manual.deviceType == "EKG")
    return contains(supportedEKGDevices, first) || contains(supportedEKGDevices, second);
  if (manual.deviceType == "OTHERS")
    return std::any_of(supportedDevices.begin(), supportedDevices.end(), [&](const auto& ids) {
      return contains(ids, first) && contains(ids, second);
    });
  return false;
}

std::optional<std::string> UserManualsManager::manualURL(const std::optional<UserManual>& manual,
                                                         UserManualKind kind) const {
  if (!manual)
    return std::nullopt;
  const std::string country = profileCountry();
  if (country.empty())
    return std::nullopt;
  std::string address = kind == UserManualKind::deviceManual ? manual->deviceManual
                        : kind == UserManualKind::appManual  ? manual->appManual
                                                             : manual->cautions;
  const std::string language =
      kind == UserManualKind::cautions ? cautionsLanguage(*manual) : manualLanguage();
  address =
      replacingEvery(address, "COUNTRY_CODE", platform::net::percentEncoded(lowercased(country)));
  address =
      replacingEvery(address, "APP_LOCALE", platform::net::percentEncoded(lowercased(language)));
  const auto schemeEnd = address.find("://");
  const std::string scheme = lowercased(address.substr(0, schemeEnd));
  if (schemeEnd == std::string::npos || (scheme != "http" && scheme != "https"))
    return std::nullopt;
  return address + "?timestamp=" +
         std::to_string(static_cast<int64_t>(platform::Date::now().timeIntervalSince1970));
}

std::optional<std::string> UserManualsManager::duetraDeviceManualTemplate() const {
  const auto selected = RegionSettingsManager::shared().selectedCountry();
  const auto region = selected ? regionOfCountry(*selected) : std::nullopt;
  if (!region)
    return std::nullopt;
  const bool international = *region == "EU" || *region == "ME" || *region == "AF";
  if (!international && *region != "NA")
    return std::nullopt;
  const std::string catalogueRegion = international ? "EU" : "NA";
  const std::string group = international ? "593" : "337";
  for (const auto& manual : userManuals())
    if (contains(manual.deviceRegion, catalogueRegion) && !manual.deviceIDs.empty() &&
        manual.deviceIDs.back() == group)
      return manual.deviceManual;
  return std::nullopt;
}

std::optional<std::string> UserManualsManager::duetraDeviceManualURL() const {
  auto address = duetraDeviceManualTemplate();
  if (!address)
    return std::nullopt;
  UserManual manual{platform::Dictionary{}};
  manual.deviceManual = *address;
  return manualURL(manual, UserManualKind::deviceManual);
}

}  // namespace vantaline
