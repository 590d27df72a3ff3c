// BLETrackingKeys: the key texts of the Bluetooth LE layer's part ("ble") of a tracking record,
// with the nested tables of its parts. Read-only after creation.
#pragma once

namespace velmo {

class BLEParam {
 public:
  const char* category() const { return "param"; }
  const char* keyStr() const { return "key"; }
  const char* valueStr() const { return "value"; }
};

class BLETrackingPeripheral {
 public:
  const char* category() const { return "peripheral"; }
  const char* firmwareRevisionStr() const { return "firmwareRevision"; }
  const char* softwareRevisionStr() const { return "softwareRevision"; }
  const char* deviceNameStr() const { return "deviceName"; }
  const char* hashStr() const { return "hash"; }
  const char* rssiStr() const { return "rssi"; }
  const char* connectionStateStr() const { return "connectionState"; }
};

class BLEApi {
 public:
  const char* category() const { return "api"; }
  const char* connectGattStr() const { return "connectGatt"; }
  const char* disconnectStr() const { return "disconnect"; }
};

class BLETimes {
 public:
  const char* category() const { return "time"; }
  const char* connectMsStr() const { return "connectMs"; }
  const char* discoverServiceStr() const { return "discoverServicesMs"; }
};

class BLEError {
 public:
  const char* category() const { return "error"; }
  const char* gattStatusCodesStr() const { return "gattStatusCodes"; }
  const char* errorCodeStr() const { return "errorCode"; }
  const char* stateStr() const { return "state"; }
};

class TrackingBLEDevice {
 public:
  const char* category() const { return "device"; }
  const char* pairedNumStr() const { return "pairedNum"; }
  const char* connectedNumStr() const { return "connectedNum"; }
};

class BLETrials {
 public:
  const char* category() const { return "trials"; }
  const char* idStr() const { return "id"; }
  const BLEApi& api() const { return api_; }
  const BLETimes& times() const { return times_; }
  const BLEError& error() const { return error_; }
  const TrackingBLEDevice& device() const { return device_; }

 private:
  BLEApi api_;
  BLETimes times_;
  BLEError error_;
  TrackingBLEDevice device_;
};

class BLETime {
 public:
  const char* category() const { return "time"; }
  const char* timestampStr() const { return "timestamp"; }
  const char* connectingMsStr() const { return "connectingMs"; }
  const char* connectMsStr() const { return "connectMS"; }
  const char* disconnectingStr() const { return "disconnectingMS"; }
  const char* totalMsStr() const { return "totalMs"; }
};

class BLEResult {
 public:
  const char* category() const { return "result"; }
  const char* connectModeStr() const { return "connectMode"; }
  const char* statusStr() const { return "status"; }
  const char* errorCodeStr() const { return "errorCode"; }
  const char* errorStateStr() const { return "errorState"; }
  const char* gattStatusCodeStr() const { return "gattStatusCode"; }
  const char* trialCountStr() const { return "trialCount"; }
  const char* trialGattRetry() const { return "gattRetry"; }
};

class BLETrackingKeys {
 public:
  // The shared key table, made on first use.
  static const BLETrackingKeys& get();

  const char* category() const { return "ble"; }
  const char* versionStr() const { return "version"; }
  const char* bootMsStr() const { return "bootMs"; }
  const char* connectCntStr() const { return "connectCnt"; }
  const char* bootCntStr() const { return "bootCnt"; }
  const BLEParam& param() const { return param_; }
  const BLETrackingPeripheral& peripheral() const { return peripheral_; }
  const BLETrials& trials() const { return trials_; }
  const BLETime& time() const { return time_; }
  const BLEResult& result() const { return result_; }

 private:
  BLEParam param_;
  BLETrackingPeripheral peripheral_;
  BLETrials trials_;
  BLETime time_;
  BLEResult result_;
};

}  // namespace velmo
