// libFuzzer target for the web client's envelope handling: each input is an answer body as the
// web service might send it. Besides the sanitizer's checks, the harness traps when the result
// breaks what ResponseEnvelope promises: an object exactly for bodies that are a JSON object, no
// code action without an "errorCode" text, upper-cased codes, and the report-the-code action only
// for the two codes that have it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "network/ResponseEnvelope.h"
#include "platform/foundation/Json.h"

using vantaline::ResponseEnvelope;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  platform::Data body(std::vector<uint8_t>(bytes, bytes + size));
  auto answer = ResponseEnvelope::decode(body);
  auto parsed = platform::Json::parse(body.toString());
  const bool isObject = size > 0 && parsed && parsed->isDictionary();
  if (answer.has_value() != isObject)
    __builtin_trap();
  if (!answer)
    return 0;
  ResponseEnvelope::Code code = ResponseEnvelope::code(*answer);
  const bool hasCode = !answer->empty() && (*answer)["errorCode"].isString();
  if ((code.action == ResponseEnvelope::CodeAction::none) == hasCode)
    __builtin_trap();
  for (char c : code.upperCased)
    if (c >= 'a' && c <= 'z')
      __builtin_trap();
  if (code.action == ResponseEnvelope::CodeAction::reportCode &&
      code.upperCased != "INVALID_GRANT" && code.upperCased != "INVALID_CODE")
    __builtin_trap();
  return 0;
}
