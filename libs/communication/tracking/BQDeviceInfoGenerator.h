// BQDeviceInfoGenerator: the common information every telemetry record carries besides its
// producer's keys: the system ("iOS": version, model, platform), the app ("app": name, version,
// id, state, memory), the installation ("user": uuid) and the phone's status ("device": battery,
// boot time, UTC and local time, time zone).
#pragma once

#include <memory>

#include "tracking/BQRecord.h"

namespace velmo {

class BQDeviceInfoGenerator {
 public:
  // Puts "iOS", "app", "user" and "device" into the record (replacing keys of those names);
  // nothing for an absent record.
  static void addCommonInfoToRecord(const std::shared_ptr<BQRecord>& record);
  static std::shared_ptr<BQRecord> iOSDeviceSystemInfos();
  static std::shared_ptr<BQRecord> appInfo();
  static std::shared_ptr<BQRecord> userInfo();
  static std::shared_ptr<BQRecord> deviceStatus();
};

}  // namespace velmo
