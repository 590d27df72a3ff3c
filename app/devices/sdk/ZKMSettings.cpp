#include "devices/sdk/ZKMSettings.h"

#include <cstdlib>
#include <string_view>

#include "platform/foundation/Files.h"

namespace vantaline::sdk {

namespace zkmsettings {

std::string trimmedSettingText(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos)
    return "";
  size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(start, end - start + 1));
}

}  // namespace zkmsettings

std::string ZKMSettings::value(const std::string& name) {
  const std::string environmentName = "VANTALINE_" + name;
  if (const char* set = std::getenv(environmentName.c_str()); set && *set)
    return set;
  auto text = platform::files::readText(platform::Sandbox::library() / fileName);
  if (!text)
    return "";
  std::string_view rest = *text;
  while (!rest.empty()) {
    size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || zkmsettings::trimmedSettingText(line).starts_with("#"))
      continue;
    if (zkmsettings::trimmedSettingText(line.substr(0, equals)) == name)
      return zkmsettings::trimmedSettingText(line.substr(equals + 1));
  }
  return "";
}

std::optional<uint16_t> ZKMSettings::defaultConsentCode() {
  const std::string text = value(defaultConsentCodeName);
  if (text.empty())
    return std::nullopt;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() || digits.size() > 6)
    return std::nullopt;
  uint32_t code = 0;
  for (char c : digits) {
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return std::nullopt;
    code = code * (hex ? 16 : 10) + digit;
  }
  if (code > 0xFFFF)
    return std::nullopt;
  return static_cast<uint16_t>(code);
}

}  // namespace vantaline::sdk
