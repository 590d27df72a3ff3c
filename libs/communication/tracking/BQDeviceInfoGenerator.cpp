#include "tracking/BQDeviceInfoGenerator.h"

#include "platform/telemetry/TelemetryClient.h"
#include "platform/telemetry/TelemetryDeviceInfo.h"
#include "tracking/BigQueryREST.h"

namespace velmo {

void BQDeviceInfoGenerator::addCommonInfoToRecord(const std::shared_ptr<BQRecord>& record) {
  BigQueryREST::client().addCommonInfoToRecord(record);
}

std::shared_ptr<BQRecord> BQDeviceInfoGenerator::iOSDeviceSystemInfos() {
  return platform::telemetry::TelemetryDeviceInfo::iOSDeviceSystemInfos();
}

std::shared_ptr<BQRecord> BQDeviceInfoGenerator::appInfo() {
  return platform::telemetry::TelemetryDeviceInfo::appInfo();
}

std::shared_ptr<BQRecord> BQDeviceInfoGenerator::userInfo() {
  return platform::telemetry::TelemetryDeviceInfo::userInfo(BigQueryREST::uuid());
}

std::shared_ptr<BQRecord> BQDeviceInfoGenerator::deviceStatus() {
  return platform::telemetry::TelemetryDeviceInfo::deviceStatus();
}

}  // namespace velmo
