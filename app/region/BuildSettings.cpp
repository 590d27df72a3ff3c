/*
 * Looks up a named setting in three layers: an environment variable, then a line of a settings
 * file in the library directory, then a built-in default. An empty text in the environment or the
 * file counts as unset, so the search moves on. Nothing is cached: the file is read again on each
 * lookup that the environment does not answer.
 */
#include "region/BuildSettings.h"

#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/foundation/Files.h"

namespace vantaline {

namespace buildsettings {

std::string trimmedSetting(std::string_view text) {
  // "\r" is in the set so that a file with CRLF line ends yields clean values; value() has already
  // cut the text at "\n".
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos)
    return "";
  size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(start, end - start + 1));
}

const std::map<std::string, std::string>& builtInDefaults() {
  static const std::map<std::string, std::string> defaults{
      {BuildSettings::supportEmail, "support@tandry.example"},
      {BuildSettings::privacyPolicyURL, "https://www.tandry.example/privacy-policy"},
      {BuildSettings::eulaURL, "https://www.tandry.example/eula"},
      {BuildSettings::studyPolicyURL, "https://www.tandry.example/study-policy"},
      {BuildSettings::faqURL, "https://www.tandry.example/faq"},
      {BuildSettings::ekgShopURL, "https://shop.tandry.example/ecg"},
  };
  return defaults;
}

}  // namespace buildsettings

std::string BuildSettings::value(const std::string& name) {
  const std::string environmentName = "VANTALINE_" + name;
  if (const char* set = std::getenv(environmentName.c_str()); set && *set)
    return set;
  if (auto text = platform::files::readText(platform::Sandbox::library() / fileName)) {
    std::string_view rest = *text;
    while (!rest.empty()) {
      size_t newline = rest.find('\n');
      std::string_view line = rest.substr(0, newline);
      rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
      // Only the first "=" splits, so "A = b=c" gives the name "A" and the value "b=c".
      size_t equals = line.find('=');
      if (equals == std::string_view::npos || buildsettings::trimmedSetting(line).starts_with("#"))
        continue;
      if (buildsettings::trimmedSetting(line.substr(0, equals)) == name) {
        std::string found = buildsettings::trimmedSetting(line.substr(equals + 1));
        if (!found.empty())
          return found;
      }
    }
  }
  auto fallback = buildsettings::builtInDefaults().find(name);
  return fallback == buildsettings::builtInDefaults().end() ? "" : fallback->second;
}

std::string BuildSettings::valueOr(const std::string& name, const std::string& fallback) {
  std::string found = value(name);
  return found.empty() ? fallback : found;
}

// On unless switched off: an unset name comes back as "", which differs from both words. The
// comparison is exact and case-sensitive.
bool BuildSettings::isAnalyticsEnabled() {
  std::string set = value(analyticsEnabled);
  return set != "0" && set != "false";
}

}  // namespace vantaline
