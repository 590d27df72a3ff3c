/*
 * Turns the session's collected values into a nested BQRecord and logs them on the way.
 * MBRTTrackingData::makeBQRecord first derives the error code text, then logs, then has the
 * monitor data build its own record, and finally puts everything under the names from
 * MBRTTrackingKeys. The log shows an absent text as "nil", while the record is handed the optional
 * itself.
 */
#include "tracking/MBRTTrackingData.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "tracking/MBRTTrackingKeys.h"
#include "tracking/TrackingLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {
using MBRTTrackingLog = TrackingLog<MBRTDebugLog>;
// The value is taken by copy and moved on, so callers can hand over a temporary such as the
// parameter array without a second copy.
void logMbrtValue(const char* prefix, platform::Value value, bool period = true) {
  MBRTTrackingLog::value("MBRTTrackingData", prefix, std::move(value), period);
}
}  // namespace

std::shared_ptr<BQRecord> MBRTMonitorData::makeBQRecord() const {
  logMbrtValue("mbrt.monitor.parityError is ", platform::Value(parityError));
  logMbrtValue("mbrt.monitor.checkSumError is ", platform::Value(checkSumError));
  const auto& k = MBRTTrackingKeys::get().monitor();
  auto r = std::make_shared<BQRecord>();
  r->putIntField(parityError, k.parityError());
  r->putStringField(parityErrorBinary, k.parityErrorBinary());
  r->putIntField(checkSumError, k.checkSumError());
  r->putStringArrayField(checkSumErrorBinary, k.checkSumErrorBinary());
  return r;
}

// Not const, because it rewrites errorCodeStr from errorCodeNo on each call; a text set there
// beforehand is lost. Set errorCodeNo instead.
std::shared_ptr<BQRecord> MBRTTrackingData::makeBQRecord() {
  const auto& k = MBRTTrackingKeys::get();
  // The text is "0x" and 16 zero-padded hex digits, so 18 characters plus the terminator fit in
  // 24. For example, errorCodeNo 31 gives "0x000000000000001f".
  char code[24];
  std::snprintf(code, sizeof code, "0x%016" PRIx64, errorCodeNo);
  errorCodeStr = code;
  // This array serves only the log line: it holds the printed form of each parameter record and
  // leaves out null pointers. The record below gets param itself.
  platform::Array params;
  for (const auto& p : param)
    if (p)
      params.emplace_back(p->description());
  logMbrtValue("mbrt.version is ", MBRTTrackingLog::text(version));
  logMbrtValue("mbrt.param is ", platform::Value(std::move(params)), false);
  logMbrtValue("mbrt.deviceName is ", MBRTTrackingLog::text(deviceName));
  logMbrtValue("mbrt.cancel is ", platform::Value(cancel), false);
  logMbrtValue("mbrt.errorCode is ", MBRTTrackingLog::text(errorCodeStr));
  logMbrtValue("mbrt.transferMode is ", MBRTTrackingLog::text(transferMode));
  // Built once, ahead of the main record, so that the same object can be both logged and nested.
  // Its own log lines therefore come before the "mbrt.category" line.
  auto monitorRecord = monitor.makeBQRecord();
  logMbrtValue("mbrt.category is ", platform::Value(monitorRecord->description()));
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
