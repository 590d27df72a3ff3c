// SCTelemetrySettings: where and as whom sonolink sends its tracking records. Settings read at
// run time, never built in and never logged: first from the environment
// (SONOLINK_TELEMETRY_HOST, SONOLINK_TELEMETRY_USER_ID, SONOLINK_TELEMETRY_PASSWORD), else from
// the settings file "sonolink_telemetry.settings" in the sandbox's Library folder, one
// "key=value" a line (keys host, userId, password). The host is the endpoint's address, such as
// "https://%@.telemetry.example" ("%@" stands for the project) or "http://127.0.0.1:8080"; a
// setting found nowhere is empty.
#pragma once

#include <string>

namespace sonolink {

class SCTelemetrySettings {
 public:
  static std::string host();
  static std::string userId();
  static std::string password();
};

}  // namespace sonolink
