// BQServerInfo: the constants of the telemetry upload: the built-in URL template (three "%@"
// placeholders for project, dataset and table; the endpoint's domain is a setting), the attempts
// per record and cycle, the time allowed for one attempt and the authorization header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/telemetry/TelemetryUploadWorker.h"

namespace velmo {

class BQServerInfo {
 public:
  // "https://%@." + domain + "/bqInsert/%@/%@"; nullopt while no domain is configured.
  static std::optional<std::string> URL_BIG_QUERY_ROOT();
  static constexpr int64_t RETRY_COUNT = platform::telemetry::TelemetryUploadWorker::RETRY_COUNT;
  static constexpr double CONNECTION_TIME_OUT =
      platform::telemetry::TelemetryUploadWorker::CONNECTION_TIME_OUT;
  static const char* HEADER_KEY_AUTH() {
    return platform::telemetry::TelemetryUploadWorker::HEADER_KEY_AUTH;
  }
  // "Basic " followed by the Base64 text of "user:password".
  static const char* HEADER_VALUE_AUTH() { return "Basic %@"; }
};

}  // namespace velmo
