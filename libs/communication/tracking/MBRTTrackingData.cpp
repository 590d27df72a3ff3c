#include "tracking/MBRTTrackingData.h"

#include <cinttypes>
#include <cstdio>

#include "tracking/MBRTTrackingKeys.h"
#include "tracking/TrackingParameter.h"

namespace velmo {

void MBRTTrackingData::setParameterDictionary(const platform::Dictionary& parameters) {
  TrackingParameter::appendAll(param, parameters, TrackingParameter::mbrtKeys());
}

void MBRTTrackingData::setParameter(const platform::Value& value,
                                    std::optional<std::string_view> key) {
  if (!key || !TrackingParameter::mbrtKeys().contains(*key))
    return;
  if (auto record = TrackingParameter::make(value, key))
    param.push_back(std::move(record));
}

std::shared_ptr<BQRecord> MBRTMonitorData::makeBQRecord() const {
  const auto& k = MBRTTrackingKeys::get().monitor();
  auto r = std::make_shared<BQRecord>();
  r->putIntField(parityError, k.parityError());
  r->putStringField(parityErrorBinary, k.parityErrorBinary());
  r->putIntField(checkSumError, k.checkSumError());
  r->putStringArrayField(checkSumErrorBinary, k.checkSumErrorBinary());
  return r;
}

std::shared_ptr<BQRecord> MBRTTrackingData::makeBQRecord() {
  const auto& k = MBRTTrackingKeys::get();
  char code[24];
  std::snprintf(code, sizeof code, "0x%016" PRIx64, errorCodeNo);
  errorCodeStr = code;
  auto r = std::make_shared<BQRecord>();
  r->putStringField(version, k.versionStr());
  r->putRecordArrayField(param, k.param().category());
  r->putStringField(deviceName, k.deviceNameStr());
  r->putBoolField(cancel, k.cancelStr());
  r->putStringField(errorCodeStr, k.errorCodeStr());
  r->putStringField(transferMode, k.transferModeStr());
  r->putRecordField(monitor.makeBQRecord(), k.monitor().category());
  return r;
}

}  // namespace velmo
