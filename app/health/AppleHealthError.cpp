/*
 * Converts health-store failures to JSON text and back. encode() and decode() handle the list and
 * leave each entry to dictionary() and fromDictionary(). Since the first omits empty fields and
 * the second reads absent ones as empty, the two must keep the same keys for an error to survive
 * the round trip.
 */
#include "health/AppleHealthError.h"

#include "platform/foundation/Json.h"

namespace vantaline {

std::string rawValue(AppleHealthErrorType type) {
  switch (type) {
    case AppleHealthErrorType::read:
      return "read";
    case AppleHealthErrorType::write:
      return "write";
    case AppleHealthErrorType::authorization:
      return "authorization";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "read";
}

platform::Dictionary AppleHealthError::dictionary() const {
  platform::Dictionary out;
  out.set("type", platform::Value(type));
  if (title)
    out.set("title", platform::Value(*title));
  if (message)
    out.set("message", platform::Value(*message));
  if (errorCode)
    out.set("errorCode", platform::Value(*errorCode));
  if (objectType)
    out.set("objectType", platform::Value(*objectType));
  return out;
}

std::optional<AppleHealthError> AppleHealthError::fromDictionary(const platform::Dictionary& d) {
  // Any text is accepted and kept as it stands; it is not compared with the spellings of
  // rawValue().
  const auto* type = d.get("type").asString();
  if (!type)
    return std::nullopt;
  auto text = [&](const char* key) -> std::optional<std::string> {
    if (const auto* value = d.get(key).asString())
      return *value;
    return std::nullopt;
  };
  AppleHealthError error;
  error.type = *type;
  error.title = text("title");
  error.message = text("message");
  error.objectType = text("objectType");
  const auto code = d.get("errorCode");
  // A code stored as text, such as "5", leaves errorCode empty but does not reject the error.
  if (code.isInteger())
    error.errorCode = code.longLongValue();
  return error;
}

std::optional<std::string> AppleHealthError::encode(const std::vector<AppleHealthError>& errors) {
  platform::Array list;
  for (const auto& error : errors)
    list.push_back(platform::Value(error.dictionary()));
  auto json = platform::Json::serialize(platform::Value(list));
  if (!json)
    return std::nullopt;
  return *json;
}

std::optional<std::vector<AppleHealthError>> AppleHealthError::decode(const std::string& json) {
  auto parsed = platform::Json::parse(json);
  if (!parsed || !parsed->asArray())
    return std::nullopt;
  // The JSON text "[]" gives an empty list rather than none, so a caller can tell "no errors" from
  // unreadable text.
  std::vector<AppleHealthError> out;
  for (const auto& item : *parsed->asArray()) {
    const auto* fields = item.asDictionary();
    auto error = fields ? fromDictionary(*fields) : std::nullopt;
    if (!error)
      return std::nullopt;
    out.push_back(std::move(*error));
  }
  return out;
}

}  // namespace vantaline
