// URLError: the error domain and codes of the HTTP client's transport failures, as the platform
// reports them. An HTTP answer of any status is not a transport failure; see
// HttpResponse::validateStatus for turning an unwanted status into an error.
#pragma once

#include <cstdint>

namespace platform::net {

inline constexpr const char* URLErrorDomain = "NSURLErrorDomain";
// Errors made by HttpResponse::validateStatus; the code is the HTTP status.
inline constexpr const char* HTTPStatusErrorDomain = "HTTPStatusErrorDomain";

struct URLError {
  static constexpr int64_t unknown = -1;
  static constexpr int64_t cancelled = -999;
  static constexpr int64_t badURL = -1000;
  static constexpr int64_t timedOut = -1001;
  static constexpr int64_t unsupportedURL = -1002;
  static constexpr int64_t cannotFindHost = -1003;
  static constexpr int64_t cannotConnectToHost = -1004;
  static constexpr int64_t networkConnectionLost = -1005;
  static constexpr int64_t resourceUnavailable = -1008;
  static constexpr int64_t badServerResponse = -1011;
  static constexpr int64_t cannotDecodeContentData = -1016;
  static constexpr int64_t cannotParseResponse = -1017;
  static constexpr int64_t dataLengthExceedsMaximum = -1103;
  static constexpr int64_t secureConnectionFailed = -1200;
  static constexpr int64_t serverCertificateUntrusted = -1202;
};

}  // namespace platform::net
