#include "nfc/NfcReaderSettings.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/foundation/Files.h"

namespace velmo {

namespace {

std::string trimmed(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos)
    return "";
  size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(start, end - start + 1));
}

std::string setting(const char* environmentName, std::string_view fileKey) {
  if (const char* value = std::getenv(environmentName); value && *value)
    return value;
  auto text = platform::files::readText(platform::Sandbox::library() / "velmo_nfc.settings");
  if (!text)
    return "";
  std::string_view rest = *text;
  while (!rest.empty()) {
    size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimmed(line).starts_with("#"))
      continue;
    if (trimmed(line.substr(0, equals)) == fileKey)
      return trimmed(line.substr(equals + 1));
  }
  return "";
}

std::optional<platform::Data> bytes(const char* environmentName,
                                    std::string_view fileKey,
                                    size_t length) {
  auto data = platform::Data::fromHex(setting(environmentName, fileKey));
  if (!data || data->size() != length)
    return std::nullopt;
  return data;
}

}  // namespace

std::optional<platform::Data> NfcReaderSettings::validateCode() {
  return bytes("VELMO_NFC_VALIDATE_CODE", "validateCode", 2);
}

std::optional<platform::Data> NfcReaderSettings::idm() {
  return bytes("VELMO_NFC_IDM", "idm", 4);
}

std::optional<platform::Data> NfcReaderSettings::ltPass(int index) {
  switch (index) {
    case 0:
      return bytes("VELMO_NFC_LT_PASS_1", "ltPass1", 16);
    case 1:
      return bytes("VELMO_NFC_LT_PASS_2", "ltPass2", 16);
    case 2:
      return bytes("VELMO_NFC_LT_PASS_3", "ltPass3", 16);
    default:
      return std::nullopt;
  }
}

}  // namespace velmo
