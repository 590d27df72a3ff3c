/*
 * Looks up settings by name and parses the consent code strictly, treating malformed text as if
 * nothing were set.
 */
#include "devices/sdk/ZKMSettings.h"

#include <string_view>

#include "platform/foundation/RuntimeSetting.h"

namespace vantaline::sdk {

std::string ZKMSettings::value(const std::string& name) {
  return platform::runtimeSetting(("VANTALINE_" + name).c_str(), fileName, name);
}

std::optional<uint16_t> ZKMSettings::defaultConsentCode() {
  const std::string text = value(defaultConsentCodeName);
  if (text.empty())
    return std::nullopt;
  // Text of just "0x" does not count as hexadecimal and fails below at the "x".
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  // Six digits reach at most 0xFFFFFF, so the sum cannot overflow 32 bits before the range check.
  // Leading zeros count too: "0000123" is refused.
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
