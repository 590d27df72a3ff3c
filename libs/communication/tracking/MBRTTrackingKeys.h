// MBRTTrackingKeys: the key texts of the session layer's part ("mbrt") of a tracking record.
// Read-only after creation.
#pragma once

namespace velmo {

class MBRTParam {
 public:
  const char* category() const { return "param"; }
  const char* keyStr() const { return "key"; }
  const char* valueStr() const { return "value"; }
};

class MBRTMonitor {
 public:
  const char* category() const { return "monitor"; }
  const char* parityError() const { return "parityError"; }
  const char* parityErrorBinary() const { return "parityErrorBinary"; }
  const char* checkSumError() const { return "checkSumError"; }
  const char* checkSumErrorBinary() const { return "checkSumErrorBinary"; }
};

class MBRTTrackingKeys {
 public:
  // The shared key table, made on first use.
  static const MBRTTrackingKeys& get();

  const char* category() const { return "mbrt"; }
  const char* versionStr() const { return "version"; }
  const char* deviceNameStr() const { return "deviceName"; }
  const char* cancelStr() const { return "cancel"; }
  const char* errorCodeStr() const { return "errorCode"; }
  const char* transferModeStr() const { return "transferMode"; }
  const MBRTParam& param() const { return param_; }
  const MBRTMonitor& monitor() const { return monitor_; }

 private:
  MBRTParam param_;
  MBRTMonitor monitor_;
};

}  // namespace velmo
