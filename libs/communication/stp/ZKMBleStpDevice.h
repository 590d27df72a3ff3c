// ZKMBleStpDevice: the standard-profile driver of one device access object. It fills the access
// object's set-up state "SETTING_STP" and mode state "STP_MODE", offers the standard-profile
// requests (ZKMStpDevice) and adjusts the reason of a disconnection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "stp/ZKMStpDevice.h"

namespace velmo {

class BLEDeviceSession;
class State;
class ZKMBleDevice;

class ZKMBleStpDevice : public ZKMStpDevice, public std::enable_shared_from_this<ZKMBleStpDevice> {
 public:
  // initWithZkmDevice: keeps the owner (weakly: the owner holds this driver) and its session.
  explicit ZKMBleStpDevice(const std::shared_ptr<ZKMBleDevice>& zkmDevice);
  ~ZKMBleStpDevice() override;

  // Makes the driver's callbacks; called once while the owner builds its machine.
  void createActions();
  // Gives the owner's "SETTING_STP" state its entry action and no region.
  void initStateMachineSettingStp(const std::shared_ptr<State>& state);
  // Gives the owner's "STP_MODE" state its exit action and the request transitions.
  void initStateMachineStpMode(const std::shared_ptr<State>& state);
  // Reports the end of a blood-pressure transfer to its listener.
  void callOnFinish();
  // The same object, its code possibly replaced.
  std::shared_ptr<ErrorInfo> updateDisconnectError(const std::shared_ptr<ErrorInfo>& errorInfo);

  // ZKMStpDevice
  std::shared_ptr<ErrorInfo> disGetSystemId(
      const std::shared_ptr<ZKMSystemIdGetListener>& listener) override;
  std::shared_ptr<ErrorInfo> ctsSetTime(
      const std::optional<platform::Date>& date,
      const std::shared_ptr<ZKMCurrentTimeSetListener>& listener) override;
  std::shared_ptr<ErrorInfo> ctsNotifyTime(
      const std::shared_ptr<ZKMCurrentTimeNotifyListener>& listener) override;
  std::shared_ptr<ErrorInfo> basGetBatteryLevel(
      const std::shared_ptr<ZKMBatteryLevelListener>& listener) override;
  std::shared_ptr<ErrorInfo> basNotifyBatteryLevel(
      const std::shared_ptr<ZKMBatteryLevelListener>& listener) override;
  std::shared_ptr<ErrorInfo> blsGetMeasurement(
      const std::shared_ptr<ZKMBlsMeasurementListener>& listener) override;
  std::shared_ptr<ErrorInfo> blskGetMeasurement(
      const std::shared_ptr<ZKMBlsKMeasurementListener>& listener) override;
  std::shared_ptr<ErrorInfo> glsGetMeasurement(
      int64_t sequenceNumber,
      const std::shared_ptr<ZKMGlsMeasurementListener>& listener) override;
  std::shared_ptr<ErrorInfo> glsGetNumberOfStoredRecords(
      int64_t sequenceNumber,
      const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>& listener) override;
  std::shared_ptr<ErrorInfo> plxsGetMeasurement(
      const std::shared_ptr<ZKMPlxsMeasurementListener>& listener) override;
  std::shared_ptr<ErrorInfo> plxsDeleteStoredRecords(
      const std::shared_ptr<ZKMRacpDeleteStoredRecordsListener>& listener) override;
  std::shared_ptr<ErrorInfo> plxsGetNumberOfStoredRecords(
      const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>& listener) override;

  const std::string& mTag() const { return mTag_; }

 private:
  std::shared_ptr<ErrorInfo> notAvailable(const char* method) const;

  std::weak_ptr<ZKMBleDevice> mZkmDevice;
  std::shared_ptr<BLEDeviceSession> mBleDevice;
  std::string mTag_;
};

}  // namespace velmo
