/*
 * Reads the telemetry settings by pairing each environment variable with its key in the settings
 * file. The single getters look up one value each, while upload() fetches three in one request.
 * Nothing is cached, so separate calls can see different values if the settings change in between.
 */
#include "tracking/TelemetrySettings.h"

#include <string_view>

#include "platform/foundation/RuntimeSetting.h"

namespace velmo {

namespace {

constexpr const char* kTelemetrySettingsFile = "velmo_telemetry.settings";

std::string settingTelemetrySettings(const char* environmentName, std::string_view fileKey) {
  return platform::runtimeSetting(environmentName, kTelemetrySettingsFile, fileKey);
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

TelemetrySettings::Upload TelemetrySettings::upload() {
  // The requests below hold pointers to this object's fields, so it must be declared first and
  // outlive the runtimeSettings call that fills them. The name and key pairs repeat those of the
  // single getters and must be changed together with them.
  Upload upload;
  const platform::RuntimeSettingRequest requests[] = {
      {"VELMO_TELEMETRY_PROJECT", "project", &upload.projectName},
      {"VELMO_TELEMETRY_USER_ID", "userId", &upload.userId},
      {"VELMO_TELEMETRY_PASSWORD", "password", &upload.password},
  };
  platform::runtimeSettings(kTelemetrySettingsFile, requests);
  return upload;
}

}  // namespace velmo
