// ResponseEnvelope: how the body of an answer reads as the web service's response envelope
// ("success", "data", "errorCode", "message", and further top-level members), and what the web
// client does with an envelope's error code. Pure functions of their input; any bytes are safe.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ResponseEnvelope {
 public:
  // The answer's JSON object; none when the body is empty, not JSON, or JSON of another kind.
  static std::optional<platform::Dictionary> decode(const platform::Data& body);

  enum class CodeAction {
    none,                 // no code to act on: the object goes to the caller as it is
    invalidRefreshToken,  // sign the user out, report the status
    invalidToken,         // report the status
    reportCode,           // "INVALID_GRANT", "INVALID_CODE": report the code itself
    quiet,                // "RESET_PASSWORD_REQUIRED", "ACCOUNT_FOR_DELETION": no report
    reportStatus,         // any other code
  };
  struct Code {
    CodeAction action = CodeAction::none;
    // The "errorCode" text upper-cased; empty for none.
    std::string upperCased;
  };
  // For a non-empty object with an "errorCode" text, whatever "success" says.
  static Code code(const platform::Dictionary& answer);
};

}  // namespace vantaline
