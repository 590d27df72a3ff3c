#include "tracking/TelemetrySettings.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/foundation/RuntimeSetting.h"

namespace velmo {

namespace {

constexpr const char* kTelemetrySettingsFile = "velmo_telemetry.settings";

std::string settingTelemetrySettings(const char* environmentName, std::string_view fileKey) {
  return platform::runtimeSetting(environmentName, kTelemetrySettingsFile, fileKey);
}

std::string_view trimmedTelemetrySettings(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos)
    return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

// One setting of upload(): the environment's value when set and not empty, else filled from the
// settings file.
struct TelemetrySettingsSlot {
  const char* environmentName;
  std::string_view fileKey;
  std::string* value;
  bool found = false;
};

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
  // The same rules as platform::runtimeSetting for each value, with the file read once for all.
  Upload upload;
  TelemetrySettingsSlot slots[] = {
      {"VELMO_TELEMETRY_PROJECT", "project", &upload.projectName},
      {"VELMO_TELEMETRY_USER_ID", "userId", &upload.userId},
      {"VELMO_TELEMETRY_PASSWORD", "password", &upload.password},
  };
  size_t missing = 0;
  for (auto& slot : slots) {
    if (const char* value = std::getenv(slot.environmentName); value && *value) {
      *slot.value = value;
      slot.found = true;
    } else {
      ++missing;
    }
  }
  if (missing == 0)
    return upload;
  auto text = platform::files::readText(platform::Sandbox::library() / kTelemetrySettingsFile);
  if (!text)
    return upload;
  std::string_view rest = *text;
  while (!rest.empty() && missing > 0) {
    size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimmedTelemetrySettings(line).starts_with("#"))
      continue;
    std::string_view key = trimmedTelemetrySettings(line.substr(0, equals));
    for (auto& slot : slots) {
      if (slot.found || key != slot.fileKey)
        continue;
      *slot.value = trimmedTelemetrySettings(line.substr(equals + 1));
      slot.found = true;
      --missing;
    }
  }
  return upload;
}

}  // namespace velmo
