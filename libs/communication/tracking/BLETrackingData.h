// BLETrackingData: the Bluetooth LE layer's part ("ble") of the tracking record of one connect
// request, with its parts: the peripheral, each connection attempt (trial) with its API counters,
// times, errors and device counts, the connection's phase times and its result. Ticks are
// readings of the monotonic clock in nanoseconds, 0 meaning not taken. The layer fills it on its
// own queue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "tracking/BQRecord.h"
#include "tracking/TrackingParameter.h"

namespace velmo {

class ErrorInfo;

struct BLEPeripheralData {
  std::optional<std::string> firmwareRevision = "";
  std::optional<std::string> softwareRevision = "";
  std::optional<std::string> deviceName = "";
  // The peripheral's identifier; it leaves the phone only as a hash.
  std::optional<std::string> uuidStr = "";
  std::optional<std::string> hashStr = "";
  int64_t rssi = 0;
  // The platform's peripheral state; 2 is connected.
  int64_t connectionState = 0;

  std::shared_ptr<BQRecord> makeBQRecord();
};

struct BLEApiData {
  int64_t connectGatt = 0;
  int64_t disconnect = 0;

  std::shared_ptr<BQRecord> makeBQRecord();
};

struct BLETrialTimeData {
  uint64_t connectMsStart = 0;
  uint64_t connectMsEnd = 0;
  uint64_t discoverServicesMsStart = 0;
  uint64_t discoverServicesMsEnd = 0;

  std::shared_ptr<BQRecord> makeBQRecord();
};

struct BLEErrorData {
  std::vector<platform::Error> gattStatusCodes;
  uint64_t errorCode = 0;
  std::optional<std::string> state = "";

  std::shared_ptr<BQRecord> makeBQRecord();
};

struct BLEDeviceData {
  int64_t pairedNum = 0;
  int64_t connectedNum = 0;

  std::shared_ptr<BQRecord> makeBQRecord();
};

// One connection attempt.
struct BLETrialData {
  int64_t trialId = 0;
  BLEApiData api;
  BLETrialTimeData times;
  BLEErrorData error;
  BLEDeviceData device;

  std::shared_ptr<BQRecord> makeBQTrialRecord();
};

struct BLETimeData {
  std::optional<platform::Date> timestamp;
  uint64_t connectingMsStart = 0;
  uint64_t connectMsStart = 0;
  uint64_t disconnectingMsStart = 0;
  uint64_t disconnectedMsStart = 0;

  std::shared_ptr<BQRecord> makeBQRecord();
};

struct BLEResultData {
  // 1 registration, anything else authentication.
  int64_t connectMode = 0;
  std::optional<std::string> errorCodeStr = "";
  std::optional<std::string> errorState = "";
  int64_t gattStatusCode = 0;
  int64_t trialCount = 0;
  int64_t gattRetry = 0;
  std::shared_ptr<ErrorInfo> errorInfo;

  std::shared_ptr<BQRecord> makeBQRecord();
};

class BLETrackingData : public TrackingParameterList<&TrackingParameter::bleKeys> {
 public:
  // version is the Bluetooth LE layer's version text.
  BLETrackingData();

  // The record of "ble": durations in milliseconds between ticks (a phase that never began counts
  // 0), the peripheral only as a hash of its identifier and this installation's, codes as
  // hexadecimal texts. The peripheral's hash, the result's code text and the unset phase ticks
  // are kept in this object.
  std::shared_ptr<BQRecord> makeBQRecord();

  std::optional<std::string> version;
  int64_t bootMs = 0;
  int64_t connectCnt = 0;
  int64_t bootCnt = 0;
  BLEPeripheralData peripheral;
  std::vector<std::shared_ptr<BLETrialData>> trials;
  BLETimeData time;
  BLEResultData result;
};

}  // namespace velmo
