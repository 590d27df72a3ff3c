/*
 * Looks up host, user and password, each by an environment name and a file key. Nothing is kept
 * here, so every call asks runtimeSetting again.
 */
#include "platform/tracking/SCTelemetrySettings.h"

#include "platform/foundation/RuntimeSetting.h"

namespace sonolink {

namespace telemetrysettings {

// The one place that names the settings file; the getters differ only in their two names.
std::string sonolinkSetting(const char* environmentName, const char* fileKey) {
  return platform::runtimeSetting(environmentName, "sonolink_telemetry.settings", fileKey);
}

}  // namespace telemetrysettings

std::string SCTelemetrySettings::host() {
  return telemetrysettings::sonolinkSetting("SONOLINK_TELEMETRY_HOST", "host");
}

std::string SCTelemetrySettings::userId() {
  return telemetrysettings::sonolinkSetting("SONOLINK_TELEMETRY_USER_ID", "userId");
}

std::string SCTelemetrySettings::password() {
  return telemetrysettings::sonolinkSetting("SONOLINK_TELEMETRY_PASSWORD", "password");
}

}  // namespace sonolink
