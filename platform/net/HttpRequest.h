// HttpRequest: what the HTTP client sends: method, URL, header fields, body and the time allowed
// for the whole exchange. Header names compare without regard to case; setting a field replaces
// every earlier value of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"

namespace platform::net {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HeaderFields headers;
  Data body;
  // Seconds allowed for the whole exchange (connecting, sending, receiving); 0 or less means no
  // limit of our own.
  double timeoutInterval = 60.0;
  // The most bytes of an answer's body the client holds: a longer body (announced or received)
  // ends the request with URLError::dataLengthExceedsMaximum, whatever the status.
  size_t maximumBodySize = kDefaultMaximumBodySize;
  static constexpr size_t kDefaultMaximumBodySize = 8u << 20;

  void setValue(std::string value, std::string_view field);
  std::optional<std::string> value(std::string_view field) const;
};

// The value of a header field in a list, case-insensitively; the first one when repeated.
std::optional<std::string> headerValue(const HeaderFields& headers, std::string_view field);

}  // namespace platform::net
