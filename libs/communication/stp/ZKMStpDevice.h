// ZKMStpDevice: the twelve standard-profile requests, reached through the device access object's
// getStpApi. Each answers an ErrorInfo for the request itself (0x100000000 accepted,
// 0x10000000b the device lacks the service, 0x10000000c not taken now); results reach the given
// listener.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Date.h"

namespace velmo {

// Forward declarations are enough here because these types appear only inside shared_ptr
// parameters and results. Code that reads an ErrorInfo or implements a listener needs the full
// definition.
class ErrorInfo;
class ZKMSystemIdGetListener;
class ZKMCurrentTimeSetListener;
class ZKMCurrentTimeNotifyListener;
class ZKMBatteryLevelListener;
class ZKMBlsMeasurementListener;
class ZKMBlsKMeasurementListener;
class ZKMGlsMeasurementListener;
class ZKMPlxsMeasurementListener;
class ZKMRacpNumberOfStoredRecordsListener;
class ZKMRacpDeleteStoredRecordsListener;

// Every request is pure virtual, so a concrete class can be instantiated only once it implements
// all twelve.
class ZKMStpDevice {
 public:
  // Virtual, so that deleting an implementation through a pointer to this interface runs its own
  // destructor.
  virtual ~ZKMStpDevice() = default;

  virtual std::shared_ptr<ErrorInfo> disGetSystemId(
      const std::shared_ptr<ZKMSystemIdGetListener>& listener) = 0;
  virtual std::shared_ptr<ErrorInfo> ctsSetTime(
      const std::optional<platform::Date>& date,
      const std::shared_ptr<ZKMCurrentTimeSetListener>& listener) = 0;
  virtual std::shared_ptr<ErrorInfo> ctsNotifyTime(
      const std::shared_ptr<ZKMCurrentTimeNotifyListener>& listener) = 0;
  virtual std::shared_ptr<ErrorInfo> basGetBatteryLevel(
      const std::shared_ptr<ZKMBatteryLevelListener>& listener) = 0;
  // Takes the same listener type as basGetBatteryLevel, so the type alone does not tell which of
  // the two requests a result belongs to.
  virtual std::shared_ptr<ErrorInfo> basNotifyBatteryLevel(
      const std::shared_ptr<ZKMBatteryLevelListener>& listener) = 0;
  // MBRTBlpDevice passes a pointer to this member to makeGetMeasurementAction, so a changed
  // signature must be matched there.
  virtual std::shared_ptr<ErrorInfo> blsGetMeasurement(
      const std::shared_ptr<ZKMBlsMeasurementListener>& listener) = 0;
  virtual std::shared_ptr<ErrorInfo> blskGetMeasurement(
      const std::shared_ptr<ZKMBlsKMeasurementListener>& listener) = 0;
  // Unlike the other measurement requests, this one takes a sequence number ahead of the listener.
  virtual std::shared_ptr<ErrorInfo> glsGetMeasurement(
      int64_t sequenceNumber,
      const std::shared_ptr<ZKMGlsMeasurementListener>& listener) = 0;
  virtual std::shared_ptr<ErrorInfo> glsGetNumberOfStoredRecords(
      int64_t sequenceNumber,
      const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>& listener) = 0;
  virtual std::shared_ptr<ErrorInfo> plxsGetMeasurement(
      const std::shared_ptr<ZKMPlxsMeasurementListener>& listener) = 0;
  virtual std::shared_ptr<ErrorInfo> plxsDeleteStoredRecords(
      const std::shared_ptr<ZKMRacpDeleteStoredRecordsListener>& listener) = 0;
  // Shares its listener type with glsGetNumberOfStoredRecords but takes no sequence number.
  virtual std::shared_ptr<ErrorInfo> plxsGetNumberOfStoredRecords(
      const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>& listener) = 0;
};

}  // namespace velmo
