/*
 * Turns the figures gathered during one connect request into a nested record.
 * BLETrackingData::makeBQRecord is the top: it writes its own fields, then asks the peripheral,
 * each trial, the phase times and the result for their records and files each under its category
 * from BLETrackingKeys. Some parts write derived values back into themselves, so building a record
 * changes the data. Nothing here locks, so filling and building must not overlap.
 */
#include "tracking/BLETrackingData.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "api/ErrorInfo.h"
#include "api/MBRTCommunicationLibrary.h"
#include "tracking/BLETrackingKeys.h"
#include "tracking/BigQueryREST.h"
#include "tracking/TrackingLog.h"
#include "util/BLEDebugLog.h"
#include "util/CRC.h"

namespace velmo {

BLETrackingData::BLETrackingData() : version(MBRTCommunicationLibrary::bleCoreVersion()) {}

// ---- the JSON form ----

namespace {

// Milliseconds from one monotonic reading (nanoseconds) to a later one; 0 when the later one is
// not later.
int64_t durationMs(uint64_t earlier, uint64_t later) {
  // The comparison comes first because the ticks are unsigned: a later reading below the earlier
  // one would wrap to a huge number. The division drops fractions, so 1,999,999 ns counts as 1 ms.
  return later > earlier ? static_cast<int64_t>((later - earlier) / 1000000u) : 0;
}

using BLETrackingLog = TrackingLog<BLEDebugLog>;
void logBleValue(const char* className, const char* prefix, platform::Value value) {
  BLETrackingLog::value(className, prefix, std::move(value), false);
}

// Always 16 digits with leading zeros, so 255 reads 0x00000000000000FF; upper changes the digits,
// not the 0x. The longest text takes 19 bytes with its terminator.
std::string hex16(uint64_t value, bool upper) {
  char text[24];
  std::snprintf(text, sizeof text, upper ? "0x%016" PRIX64 : "0x%016" PRIx64, value);
  return text;
}

}  // namespace

std::shared_ptr<BQRecord> BLEPeripheralData::makeBQRecord() {
  const auto& k = BLETrackingKeys::get().peripheral();
  // Joining the installation's identifier to the peripheral's makes the hash differ between
  // installations for the same peripheral. A missing identifier counts as empty text, so a hash is
  // written in any case.
  std::string joined = uuidStr.value_or("") + BigQueryREST::uuid();
  char hash[16];
  std::snprintf(hash, sizeof hash, "0x%08X", CRC::calcCRC32(platform::Data::fromString(joined)));
  hashStr = hash;
  auto r = std::make_shared<BQRecord>();
  r->putStringField(firmwareRevision, k.firmwareRevisionStr());
  r->putStringField(softwareRevision, k.softwareRevisionStr());
  r->putStringField(deviceName, k.deviceNameStr());
  r->putStringField(hashStr, k.hashStr());
  r->putIntField(rssi, k.rssiStr());
  // Only state 2 reads as connected; any other value, in-between states included, is written as
  // "Disconnect".
  r->putStringField(connectionState == 2 ? "Connect" : "Disconnect", k.connectionStateStr());
  return r;
}

std::shared_ptr<BQRecord> BLEApiData::makeBQRecord() {
  const auto& k = BLETrackingKeys::get().trials().api();
  auto r = std::make_shared<BQRecord>();
  r->putIntField(connectGatt, k.connectGattStr());
  r->putIntField(disconnect, k.disconnectStr());
  return r;
}

std::shared_ptr<BQRecord> BLETrialTimeData::makeBQRecord() {
  const auto& k = BLETrackingKeys::get().trials().times();
  auto r = std::make_shared<BQRecord>();
  // A step with no end tick is left out, so an unfinished step can be told from one that took 0
  // ms. A start at 5,000,000 and an end at 12,500,000 give 7 ms.
  if (connectMsEnd != 0)
    r->putIntField(durationMs(connectMsStart, connectMsEnd), k.connectMsStr());
  if (discoverServicesMsEnd != 0)
    r->putIntField(durationMs(discoverServicesMsStart, discoverServicesMsEnd),
                   k.discoverServiceStr());
  return r;
}

std::shared_ptr<BQRecord> BLEErrorData::makeBQRecord() {
  const auto& k = BLETrackingKeys::get().trials().error();
  auto r = std::make_shared<BQRecord>();
  if (!gattStatusCodes.empty()) {
    platform::Array codes;
    // Only the first 100 errors are written, which bounds the record's size, and only their
    // numbers: the error domains are not kept.
    for (size_t i = 0; i < gattStatusCodes.size() && i < 100; ++i)
      codes.emplace_back(gattStatusCodes[i].code());
    r->putNumericArrayField(codes, k.gattStatusCodesStr());
  }
  // An errorCode of 0 means no error, and then the state text is left out as well.
  if (errorCode != 0) {
    r->putStringField(hex16(errorCode, false), k.errorCodeStr());
    r->putStringField(state, k.stateStr());
  }
  return r;
}

std::shared_ptr<BQRecord> BLEDeviceData::makeBQRecord() {
  const auto& k = BLETrackingKeys::get().trials().device();
  auto r = std::make_shared<BQRecord>();
  r->putIntField(pairedNum, k.pairedNumStr());
  r->putIntField(connectedNum, k.connectedNumStr());
  return r;
}

std::shared_ptr<BQRecord> BLETrialData::makeBQTrialRecord() {
  const auto& k = BLETrackingKeys::get().trials();
  auto r = std::make_shared<BQRecord>();
  r->putIntField(trialId, k.idStr());
  r->putRecordField(api.makeBQRecord(), k.api().category());
  r->putRecordField(times.makeBQRecord(), k.times().category());
  r->putRecordField(error.makeBQRecord(), k.error().category());
  r->putRecordField(device.makeBQRecord(), k.device().category());
  return r;
}

std::shared_ptr<BQRecord> BLETimeData::makeBQRecord() {
  const auto& k = BLETrackingKeys::get().time();
  auto r = std::make_shared<BQRecord>();
  r->putTimestampField(timestamp, k.timestampStr());
  // Has to come before the unset ticks are filled in below: afterwards a connecting tick that was
  // never taken would look real, and a total would be written for it.
  if (disconnectedMsStart != 0 && connectingMsStart != 0)
    r->putIntField(durationMs(connectingMsStart, disconnectedMsStart), k.totalMsStr());
  // Unset ticks are filled from the end backwards, each step relying on the one before, so a phase
  // that never began gets a length of 0. With connecting at 1,000 ms, disconnected at 4,000 ms and
  // nothing between, both middle ticks become 4,000: connecting lasts 3,000 ms, the other two
  // phases 0.
  if (disconnectingMsStart == 0)
    disconnectingMsStart = disconnectedMsStart;
  if (connectMsStart == 0)
    connectMsStart = disconnectingMsStart;
  if (connectingMsStart == 0)
    connectingMsStart = connectMsStart;
  r->putIntField(durationMs(connectingMsStart, connectMsStart), k.connectingMsStr());
  r->putIntField(durationMs(connectMsStart, disconnectingMsStart), k.connectMsStr());
  r->putIntField(durationMs(disconnectingMsStart, disconnectedMsStart), k.disconnectingStr());
  return r;
}

std::shared_ptr<BQRecord> BLEResultData::makeBQRecord() {
  const auto& k = BLETrackingKeys::get().result();
  // Without an errorInfo the status is "error", but the code, state and GATT status are left out,
  // as there is nothing to take them from.
  bool success = errorInfo && errorInfo->isSuccess();
  // The cast lets the signed code print as plain hexadecimal, for example 0x0000001200000005. The
  // text is stored even on success, though it is put into the record only for an error.
  errorCodeStr = errorInfo ? hex16(static_cast<uint64_t>(errorInfo->errorCode()), true) : "";
  const char* mode = connectMode == 1 ? "registration" : "authentication";
  logBleValue("BLETrackingData", "ble.result.connectMode is ", platform::Value(mode));
  logBleValue("BLETrackingData", "ble.result.errorCode is ", BLETrackingLog::text(errorCodeStr));
  logBleValue("BLETrackingData", "ble.result.errorState is ", BLETrackingLog::text(errorState));
  auto r = std::make_shared<BQRecord>();
  r->putStringField(mode, k.connectModeStr());
  r->putStringField(success ? "success" : "error", k.statusStr());
  if (errorInfo && !success) {
    r->putStringField(errorCodeStr, k.errorCodeStr());
    r->putStringField(errorState, k.errorStateStr());
    r->putIntField(gattStatusCode, k.gattStatusCodeStr());
  }
  // Both counters are written for successes too, so retries before a good connection stay visible.
  // trialCount is a counter of its own, not the size of the trials list.
  r->putIntField(trialCount, k.trialCountStr());
  r->putIntField(gattRetry, k.trialGattRetry());
  return r;
}

std::shared_ptr<BQRecord> BLETrackingData::makeBQRecord() {
  const auto& k = BLETrackingKeys::get();
  logBleValue("BLETrackingData", "ble.version is ", BLETrackingLog::text(version));
  logBleValue("BLETrackingData", "ble.bootMs is ", platform::Value(bootMs));
  logBleValue("BLETrackingData", "ble.connectCnt is ", platform::Value(connectCnt));
  auto r = std::make_shared<BQRecord>();
  r->putStringField(version, k.versionStr());
  r->putIntField(bootMs, k.bootMsStr());
  r->putIntField(connectCnt, k.connectCntStr());
  if (!param.empty())
    r->putRecordArrayField(param, k.param().category());
  r->putRecordField(peripheral.makeBQRecord(), k.peripheral().category());
  // Without trials the field is left out altogether. Null entries in the list are skipped, so the
  // array can be shorter than trials.
  if (!trials.empty()) {
    std::vector<std::shared_ptr<BQRecord>> list;
    for (const auto& trial : trials)
      if (trial)
        list.push_back(trial->makeBQTrialRecord());
    r->putRecordArrayField(list, k.trials().category());
  }
  // Fills in the unset phase ticks of time as it runs, so code that needs the raw ticks must read
  // them before this call.
  r->putRecordField(time.makeBQRecord(), k.time().category());
  r->putRecordField(result.makeBQRecord(), k.result().category());
  return r;
}

}  // namespace velmo
