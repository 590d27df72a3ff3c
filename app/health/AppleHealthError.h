// AppleHealthError: one failure of the health store as the app keeps it, so that the linked-apps
// screen and the activity dashboard can tell the user the health store needs attention: what
// failed ("read", "write" or "authorization"), the store's message and the type concerned. A
// list of them is stored as JSON under "appleHealthErrorKey" (HealthAppManager).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

enum class AppleHealthErrorType { read, write, authorization };
// "read", "write", "authorization".
std::string rawValue(AppleHealthErrorType type);

struct AppleHealthError {
  std::string type;
  std::optional<std::string> title;
  std::optional<std::string> message;
  std::optional<int64_t> errorCode;
  // The health-store type identifier (a correlation's members joined with ",").
  std::optional<std::string> objectType;

  friend bool operator==(const AppleHealthError&, const AppleHealthError&) = default;

  // "type" and only the keys that hold a value.
  platform::Dictionary dictionary() const;
  // None without a text "type"; another key of the wrong kind counts as absent.
  static std::optional<AppleHealthError> fromDictionary(const platform::Dictionary& dictionary);

  // The JSON array of the list.
  static std::optional<std::string> encode(const std::vector<AppleHealthError>& errors);
  // None when the text is not a JSON array of errors (one entry without "type" spoils all).
  static std::optional<std::vector<AppleHealthError>> decode(const std::string& json);
};

}  // namespace vantaline
