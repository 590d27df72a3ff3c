#include "settings/UserManualsManager.h"

#include <algorithm>
#include <cctype>

#include "base/AppLanguage.h"
#include "data/UserProfile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/net/ParameterEncoding.h"
#include "region/Country.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionValues.h"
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

void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

std::string userRegion() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile || profile->country().value_or("").empty())
    return "NA";
  if (auto countries = RegionSettingsManager::shared().sortedCountryList())
    for (const auto& country : *countries)
      if (country.countryCode == *profile->country())
        return country.regionCode;
  return "NA";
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
      usageInstructionScreen(regionvalues::text(entry, "USAGE_INSTRUCTION_SCREEN")) {}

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
  const std::string region = userRegion();
  std::vector<UserManual> manuals;
  for (const auto& entry : *entries) {
    UserManual manual(*entry.asDictionary());
    if (std::find(manual.deviceRegion.begin(), manual.deviceRegion.end(), region) !=
        manual.deviceRegion.end())
      manuals.push_back(std::move(manual));
  }
  std::stable_sort(manuals.begin(), manuals.end(), [](const UserManual& a, const UserManual& b) {
    return lowercased(a.deviceName) < lowercased(b.deviceName);
  });
  return manuals;
}

std::optional<std::string> UserManualsManager::manualURL(const std::optional<UserManual>& manual,
                                                         UserManualKind kind) const {
  if (!manual)
    return std::nullopt;
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  const std::string country = profile ? profile->country().value_or("") : "";
  if (country.empty())
    return std::nullopt;
  std::string address = kind == UserManualKind::deviceManual ? manual->deviceManual
                        : kind == UserManualKind::appManual  ? manual->appManual
                                                             : manual->cautions;
  replaceAll(address, "COUNTRY_CODE", platform::net::percentEncoded(lowercased(country)));
  replaceAll(address, "APP_LOCALE",
             platform::net::percentEncoded(lowercased(appLocalizedLanguage())));
  const std::string scheme = lowercased(address.substr(0, address.find("://")));
  if (address.empty() || (scheme != "http" && scheme != "https") ||
      address.find("://") == std::string::npos)
    return std::nullopt;
  return address + "?timestamp=" +
         std::to_string(static_cast<int64_t>(platform::Date::now().timeIntervalSince1970));
}

std::string UserManualsManager::tessaroInstructionManualUrl() const {
  return isNorthAmericaRegion() ? "https://www.tandry.example/manuals/na/ekg-combined-monitor"
                                : "https://www.tandry.example/manuals/int/ekg-combined-monitor";
}

}  // namespace vantaline
