#include "tracking/MBRTTrackingData.h"

#include <cinttypes>
#include <cstdio>

#include "tracking/MBRTTrackingKeys.h"
#include "tracking/TrackingParameter.h"
#include "util/MBRTDebugLog.h"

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

namespace {

// One value written, as the log shows it: prefix, value and, unless told otherwise, ".".
void logValue(const char* prefix, const platform::Value& value, bool period = true) {
  platform::Array message{platform::Value(prefix), value};
  if (period)
    message.emplace_back(".");
  MBRTDebugLog::s("MBRTTrackingData", "makeBQRecord", DebugLog::KIND_MESSAGE, message);
}

platform::Value logText(const std::optional<std::string>& value) {
  return value ? platform::Value(*value) : platform::Value("nil");
}

}  // namespace

std::shared_ptr<BQRecord> MBRTMonitorData::makeBQRecord() const {
  logValue("mbrt.monitor.parityError is ", platform::Value(parityError));
  logValue("mbrt.monitor.checkSumError is ", platform::Value(checkSumError));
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
  platform::Array params;
  for (const auto& p : param)
    if (p)
      params.emplace_back(p->description());
  logValue("mbrt.version is ", logText(version));
  logValue("mbrt.param is ", platform::Value(params), false);
  logValue("mbrt.deviceName is ", logText(deviceName));
  logValue("mbrt.cancel is ", platform::Value(cancel), false);
  logValue("mbrt.errorCode is ", logText(errorCodeStr));
  logValue("mbrt.transferMode is ", logText(transferMode));
  auto monitorRecord = monitor.makeBQRecord();
  logValue("mbrt.category is ", platform::Value(monitorRecord->description()));
  auto r = std::make_shared<BQRecord>();
  r->putStringField(version, k.versionStr());
  r->putRecordArrayField(param, k.param().category());
  r->putStringField(deviceName, k.deviceNameStr());
  r->putBoolField(cancel, k.cancelStr());
  r->putStringField(errorCodeStr, k.errorCodeStr());
  r->putStringField(transferMode, k.transferModeStr());
  r->putRecordField(monitorRecord, k.monitor().category());
  return r;
}

}  // namespace velmo
