/*
 * Turns an answer's bytes into a dictionary and sorts its error code into the action the client
 * takes. The two steps are separate: code() works on a dictionary that decode() has produced.
 */
#include "network/ResponseEnvelope.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Json.h"

namespace vantaline {

std::optional<platform::Dictionary> ResponseEnvelope::decode(const platform::Data& body) {
  if (body.empty())
    return std::nullopt;
  auto parsed = platform::Json::parse(body.toString());
  // Valid JSON such as [1] or "ok" is refused here, since only an object can carry the envelope's
  // members.
  if (!parsed || !parsed->isDictionary())
    return std::nullopt;
  return *parsed->asDictionary();
}

ResponseEnvelope::Code ResponseEnvelope::code(const platform::Dictionary& answer) {
  const std::string* text = answer["errorCode"].asString();
  // An errorCode that is absent or not text means no action; an empty text still counts as a code
  // and ends as reportStatus.
  if (answer.empty() || !text)
    return {};
  Code code;
  code.upperCased = *text;
  // The unsigned char parameter matters: std::toupper is undefined for negative values, which
  // bytes above 0x7F can be where char is signed.
  std::transform(code.upperCased.begin(), code.upperCased.end(), code.upperCased.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::string& upper = code.upperCased;
  if (upper == "INVALID_REFRESH_TOKEN")
    code.action = CodeAction::invalidRefreshToken;
  else if (upper == "INVALID_TOKEN")
    code.action = CodeAction::invalidToken;
  else if (upper == "INVALID_GRANT" || upper == "INVALID_CODE")
    code.action = CodeAction::reportCode;
  else if (upper == "RESET_PASSWORD_REQUIRED" || upper == "ACCOUNT_FOR_DELETION")
    code.action = CodeAction::quiet;
  else
    code.action = CodeAction::reportStatus;
  return code;
}

}  // namespace vantaline
