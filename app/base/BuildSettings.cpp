#include "base/BuildSettings.h"

#include <map>
#include <string_view>

#include "platform/foundation/RuntimeSetting.h"

namespace vantaline {

namespace buildsettings {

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
  };
  return defaults;
}

}  // namespace buildsettings

std::string BuildSettings::value(const std::string& name) {
  std::string found = platform::runtimeSetting(("VANTALINE_" + name).c_str(), fileName, name);
  if (!found.empty())
    return found;
  auto fallback = buildsettings::builtInDefaults().find(name);
  return fallback == buildsettings::builtInDefaults().end() ? "" : fallback->second;
}

std::string BuildSettings::valueOr(const std::string& name, const std::string& fallback) {
  std::string found = value(name);
  return found.empty() ? fallback : found;
}

bool BuildSettings::isAnalyticsEnabled() {
  std::string set = value(analyticsEnabled);
  return set != "0" && set != "false";
}

}  // namespace vantaline
