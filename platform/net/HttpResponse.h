// HttpResponse: an HTTP answer as the client received it: status, header fields (names as the
// server sent them, in order) and body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/net/HttpRequest.h"

namespace platform::net {

struct HttpResponse {
  int64_t statusCode = 0;
  HeaderFields headers;
  Data body;

  std::optional<std::string> value(std::string_view field) const {
    return headerValue(headers, field);
  }
  std::string bodyText() const { return std::string(body.begin(), body.end()); }

  // The response itself when its status lies in [low, high]; else an error of
  // HTTPStatusErrorDomain whose code is the status.
  static Result<HttpResponse> validateStatus(Result<HttpResponse> result,
                                             int64_t low = 200,
                                             int64_t high = 299);
};

}  // namespace platform::net
