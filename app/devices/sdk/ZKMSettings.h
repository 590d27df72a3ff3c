// ZKMSettings: the device SDK's settings read at run time, never built in. The default consent
// code (the one code every session uses for user registration and consent when its options give
// none) is the environment variable "VANTALINE_SDK_DEFAULT_CONSENT_CODE" when it is set and not
// empty, else the entry "SDK_DEFAULT_CONSENT_CODE" of the settings file "vantaline.settings" in the
// sandbox's Library folder (one "name=value" a line, blanks around both ignored, "#" starts a
// comment line). It is read at each use and never logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantaline::sdk {

class ZKMSettings {
 public:
  static constexpr const char* fileName = "vantaline.settings";
  static constexpr const char* defaultConsentCodeName = "SDK_DEFAULT_CONSENT_CODE";

  // The setting's text: the environment's "VANTALINE_" + name, else the file's entry; empty when
  // neither has it.
  static std::string value(const std::string& name);
  // The default consent code, a decimal or "0x" hexadecimal number up to 0xFFFF; none when it is
  // not set or is no such number.
  static std::optional<uint16_t> defaultConsentCode();
};

}  // namespace vantaline::sdk
