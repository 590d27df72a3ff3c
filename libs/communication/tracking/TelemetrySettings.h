// TelemetrySettings: the telemetry project name, user id and password that the sessions pass
// when they send a tracking record. They are settings read at run time, never built in: first
// from the environment (VELMO_TELEMETRY_PROJECT, VELMO_TELEMETRY_USER_ID,
// VELMO_TELEMETRY_PASSWORD, VELMO_TELEMETRY_DOMAIN), else from the settings file
// "velmo_telemetry.settings" in the sandbox's Library folder, one "key=value" a line (keys
// project, userId, password, domain: the telemetry endpoint's domain; lines
// starting with "#" are comments). A setting found nowhere is empty. The values are never logged
// and never kept: every call reads them afresh.
#pragma once

#include <string>

namespace velmo {

class TelemetrySettings {
 public:
  // What a session hands to sendBigQuery, read in one pass (the settings file at most once).
  struct Upload {
    std::string projectName;
    std::string userId;
    std::string password;
  };

  static std::string projectName();
  static std::string userId();
  static std::string password();
  static std::string endpointDomain();
  // The same values as projectName(), userId() and password(), read together.
  static Upload upload();
};

}  // namespace velmo
