// The values around the consent manager: the result codes of a start, what a failed start
// received, and the failure report handed to the crash reporter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace vantaline {

// The end of a start; an absent code means success.
enum class ConsentErrorCode : int64_t {
  requiredParamsMissing = 0,
  responseDecodeError = 1,
  unknownError = 2,
  policyNotAccepted = 3,
};
// The code of a raw value 0 to 3; absent for any other value.
std::optional<ConsentErrorCode> consentErrorCode(int64_t rawValue);

// What a failed start attempt received.
struct OneTrustResponse {
  bool status = false;
  std::optional<std::string> responseString;
  std::optional<platform::Error> error;
  std::optional<platform::Error> parsingError;
};

// The failure report of the consent client.
struct OneTrustSDKError {
  static constexpr const char* errorDomain = "OneTrustSDKError";

  std::optional<std::string> message;
  std::optional<std::string> response;
  std::optional<std::string> country;
  std::optional<std::string> state;
  std::optional<std::string> cdnLocation;
  std::optional<std::string> domainIdentifier;

  // A line feed, then "OT Country: ", "OT State: ", "OT CDN Location: ", "OT Domain
  // Identifier: ", "OT Response: " and "OT Log File: ", each followed by its field (the empty
  // text when absent), separated by line feeds, no final line feed.
  std::string description() const;
  // As a platform error whose description is description().
  platform::Error error() const;
};

}  // namespace vantaline
