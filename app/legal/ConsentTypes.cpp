/*
 * Turns raw results into typed values: a number is range-checked before it becomes an error code,
 * and the optional fields of a failure are joined into one text, which also describes the platform
 * error.
 */
#include "legal/ConsentTypes.h"

namespace vantaline {

std::optional<ConsentErrorCode> consentErrorCode(int64_t rawValue) {
  // The bounds follow the enum: 3 gives policyNotAccepted, 4 and -1 give no code.
  if (rawValue < 0 || rawValue > 3)
    return std::nullopt;
  return static_cast<ConsentErrorCode>(rawValue);
}

std::string OneTrustSDKError::description() const {
  auto line = [](const char* label, const std::optional<std::string>& field) {
    return std::string(label) + field.value_or("");
  };
  return "\n" + line("OT Country: ", country) + "\n" + line("OT State: ", state) + "\n" +
         line("OT CDN Location: ", cdnLocation) + "\n" +
         line("OT Domain Identifier: ", domainIdentifier) + "\n" + line("OT Response: ", response) +
         "\n" + line("OT Log File: ", message);
}

platform::Error OneTrustSDKError::error() const {
  return platform::Error::withDescription(errorDomain, 0, description());
}

}  // namespace vantaline
