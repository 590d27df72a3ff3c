// TelemetryDeviceInfo: the common information every telemetry record carries besides its
// producer's keys: the system ("iOS": version, model, platform), the app ("app": name, version,
// id, state, memory), the installation ("user": uuid) and the phone's status ("device": battery,
// boot time, UTC and local time, time zone).
#pragma once

#include <memory>
#include <string>

#include "platform/telemetry/TelemetryRecord.h"

namespace platform::telemetry {

class TelemetryDeviceInfo {
 public:
  // Puts "iOS", "app", "user" (with the installation identifier given) and "device" into the
  // record, replacing keys of those names; nothing for an absent record.
  static void addCommonInfoToRecord(const std::shared_ptr<TelemetryRecord>& record,
                                    const std::string& installationId);
  static std::shared_ptr<TelemetryRecord> iOSDeviceSystemInfos();
  static std::shared_ptr<TelemetryRecord> appInfo();
  static std::shared_ptr<TelemetryRecord> userInfo(const std::string& installationId);
  static std::shared_ptr<TelemetryRecord> deviceStatus();
};

}  // namespace platform::telemetry
