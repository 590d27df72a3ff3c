#include "nfc/NfcReaderSettings.h"

#include <string>
#include <string_view>

#include "platform/foundation/RuntimeSetting.h"

namespace velmo {

namespace {

std::string settingNfcReaderSettings(const char* environmentName, std::string_view fileKey) {
  return platform::runtimeSetting(environmentName, "velmo_nfc.settings", fileKey);
}

std::optional<platform::Data> bytes(const char* environmentName,
                                    std::string_view fileKey,
                                    size_t length) {
  auto data = platform::Data::fromHex(settingNfcReaderSettings(environmentName, fileKey));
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
