// ZKMBleStpDevice: the standard-profile link device of one device access object. At each
// standard-mode set-up ("SETTING_STP") it builds the GATT interface, the service set and one
// driver for each standard service the device offers; while "STP_MODE" is current it takes the
// twelve standard-profile requests (ZKMStpDevice), each as an event of the access object's
// machine whose action stores the caller's listener and starts the driver; every driver result
// comes back as an event through an adapter and is handed to the stored listener on the access
// object's handler queue "ZKMBleDeviceHandler". Leaving "STP_MODE" reports the end of a
// blood-pressure transfer and releases the service set; afterwards the disconnection reason is
// adjusted for a blood-pressure device whose battery level was never read.
//
// A request answers 0x100000000 when its event was taken (whether the driver could start is told
// to the listener), 0x10000000B without a service set or a driver for the service, 0x10000000C
// when the current state does not take it or the call comes from the machine's own queue.
//
// The access object owns this link device, which refers to it weakly.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "access/ZKMDeviceDrivers.h"
#include "statemachine/StateMachineCallbacks.h"
#include "stp/ZKMStpDevice.h"

namespace velmo {

class BLEDeviceSession;
class State;
class ZKMBleDevice;
class ZKMBleGatt;
class ZKMBleStpServiceEx;
class ZKMSigBas;
class ZKMSigBls;
class ZKMSigBlsK;
class ZKMSigCts;
class ZKMSigDis;
class ZKMSigGls;
class ZKMSigPlxs;

class ZKMBleStpDevice : public ZKMStpDevice,
                        public ZKMBleStpDriver,
                        public std::enable_shared_from_this<ZKMBleStpDevice> {
 public:
  // The tag from the owner's device identifier, no service set, no driver.
  explicit ZKMBleStpDevice(const std::shared_ptr<ZKMBleDevice>& zkmDevice);
  ~ZKMBleStpDevice() override;
  // Enters this driver in the access layer's table as the standard-profile driver of every
  // ZKMBleDevice.
  static void registerDriver();

  // ---- ZKMBleStpDriver ----
  std::shared_ptr<ZKMStpDevice> getStpApi() override { return shared_from_this(); }
  // Makes the thirty actions; called once while the owner builds its machine.
  void createActions() override;
  // Gives the owner's "SETTING_STP" state its entry action (createStpService) and no region.
  void initStateMachineSettingStp(const std::shared_ptr<State>& state) override;
  // Gives the owner's "STP_MODE" state its exit action (deleteStpService) and the 28 internal
  // transitions of the requests and results.
  void initStateMachineStpMode(const std::shared_ptr<State>& state) override;
  // The same object; its code becomes 0x20000000D for a blood-pressure device with a battery
  // service whose level was never read.
  std::shared_ptr<ErrorInfo> updateDisconnectError(
      const std::shared_ptr<ErrorInfo>& errorInfo) override;

  // Reports the end of a blood-pressure transfer to its listener (see the header comment).
  void callOnFinish();
  // Whether the device offers the service (UUID text, compared ignoring case).
  bool hasService(const std::optional<std::string>& uuid) const;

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

  std::string mTag() const;
  bool mGetBatteryLevelFlg() const { return mGetBatteryLevelFlg_.load(); }

  // The actions, by name.
  ActionBlock createStpService, deleteStpService, disGetSystemId_, ctsSetTime_, ctsNotifyTime_,
      basGetBatteryLevel_, basNotifyBatteryLevel_, blsGetMeasurement_, blskGetMeasurement_,
      glsGetNumberOfStoredRecords_, glsGetMeasurement_, plxsGetMeasurement_,
      plxsDeleteStoredRecords_, plxsGetNumberOfStoredRecords_, disOnGetSystemId, ctsOnSetTime,
      ctsOnNotifyEnable, ctsOnNotifyTime, basOnGetBatteryLevel, blsOnGetMeasurement,
      blsOnFinishMeasurement, blskOnGetMeasurement, blskOnFinishMeasurement, glsOnGetMeasurement,
      glsOnFinishMeasurement, glsOnGetNumberOfStoredRecords, plxsOnGetMeasurement,
      plxsOnFinishMeasurement, plxsOnDeleteStoredRecords, plxsOnGetNumberOfStoredRecords;

 private:
  // The drivers of one connection, replaced together.
  struct Drivers {
    std::shared_ptr<ZKMBleGatt> bleGatt;
    std::shared_ptr<ZKMBleStpServiceEx> stpService;
    std::shared_ptr<ZKMSigDis> dis;
    std::shared_ptr<ZKMSigCts> cts;
    std::shared_ptr<ZKMSigBas> bas;
    std::shared_ptr<ZKMSigBls> bls;
    std::shared_ptr<ZKMSigBlsK> blsK;
    std::shared_ptr<ZKMSigGls> gls;
    std::shared_ptr<ZKMSigPlxs> plxs;
  };
  // The listener slots.
  struct Slots {
    std::shared_ptr<ZKMSystemIdGetListener> systemIdGet;
    std::shared_ptr<ZKMCurrentTimeNotifyListener> currentTimeNotify;
    std::shared_ptr<ZKMCurrentTimeSetListener> currentTimeSet;
    std::shared_ptr<ZKMBatteryLevelListener> batteryLevel;
    std::shared_ptr<ZKMBlsMeasurementListener> blsMeasurement;
    std::shared_ptr<ZKMBlsKMeasurementListener> blsKMeasurement;
    std::shared_ptr<ZKMGlsMeasurementListener> glsMeasurement;
    std::shared_ptr<ZKMPlxsMeasurementListener> plxsMeasurement;
    std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> racpNumberOfStoredRecords;
    std::shared_ptr<ZKMRacpDeleteStoredRecordsListener> racpDeleteStoredRecords;
  };

  Drivers drivers() const;
  // Steps 1 to 5 of a request: the service test, the event, the result code.
  std::shared_ptr<ErrorInfo> request(const char* method,
                                     bool hasDriver,
                                     const char* event,
                                     platform::Array arguments);
  // Runs a job on the owner's handler queue; dropped without an owner or a queue.
  void postToOwner(std::function<void()> job) const;
  // The glucose and pulse-oximeter drivers of the service set.
  static void takeGlsPlxsDrivers(ZKMBleStpDevice& device,
                                 Drivers& drivers,
                                 bool hasGlucose,
                                 bool hasPulseOximeter);
  // Starts a glucose count (count true) or read from the sequence number with a new adapter.
  bool startGls(const Drivers& drivers,
                bool count,
                int32_t sequenceNumber,
                const std::shared_ptr<ZKMBleDevice>& owner);
  // Starts a pulse-oximeter read (0), deletion (1) or count (2) with a new adapter.
  bool startPlxs(const Drivers& drivers, int operation, const std::shared_ptr<ZKMBleDevice>& owner);

  std::weak_ptr<ZKMBleDevice> mZkmBleDevice;
  std::shared_ptr<BLEDeviceSession> mBleDevice;
  mutable std::mutex tagLock_;
  std::string mTag_;
  std::atomic<bool> mGetBatteryLevelFlg_{false};
  mutable std::mutex driverLock_;
  Drivers drivers_;
  mutable std::mutex slotLock_;
  Slots slots_;
};

}  // namespace velmo
