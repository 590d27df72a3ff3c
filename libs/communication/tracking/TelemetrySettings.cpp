#include "tracking/TelemetrySettings.h"

#include <string_view>

#include "platform/foundation/RuntimeSetting.h"

namespace velmo {

namespace {

std::string settingTelemetrySettings(const char* environmentName, std::string_view fileKey) {
  return platform::runtimeSetting(environmentName, "velmo_telemetry.settings", fileKey);
}

}  // namespace

std::string TelemetrySettings::projectName() {
  return settingTelemetrySettings("VELMO_TELEMETRY_PROJECT", "project");
}

std::string TelemetrySettings::userId() {
  return settingTelemetrySettings("VELMO_TELEMETRY_USER_ID", "userId");
}

std::string TelemetrySettings::password() {
  return settingTelemetrySettings("VELMO_TELEMETRY_PASSWORD", "password");
}

std::string TelemetrySettings::endpointDomain() {
  return settingTelemetrySettings("VELMO_TELEMETRY_DOMAIN", "domain");
}

}  // namespace velmo
