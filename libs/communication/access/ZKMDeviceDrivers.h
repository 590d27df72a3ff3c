// ZKMDeviceDrivers: the registration table through which the device factory
// (ZKMBleDevice::createZKMBleDevice) makes what lives in the folders above the access layer: the
// proprietary link driver and the standard-profile driver of every ZKMBleDevice, and the access
// object of a device whose advertised local name calls for another kind (the NFC reader).
//
// ZKMBleJlpDriver and ZKMBleStpDriver are the two drivers as their owner drives them: the owner
// makes their callbacks, lets them fill its set-up and mode states, and passes on what its BLE
// session reports. The table is filled by the library's start-up (the manager's first use) and
// by tests that build access objects without the manager; it holds the same makers for the life
// of the process, so filling it again changes nothing. It may be read from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ble/BLEDeviceSession.h"

namespace velmo {

class ErrorInfo;
class State;
class ZKMBleDevice;
class ZKMDevice;
class ZKMJlpDevice;
class ZKMStpDevice;

// The proprietary link driver: its set-up "SETTING_JL" and mode "JLP_MODE", and the GATT results
// the owner passes on while one of them is current.
class ZKMBleJlpDriver : public BLEOnGattCommunicationCallback {
 public:
  ~ZKMBleJlpDriver() override = default;
  // The link's requests, as the owner hands them out.
  virtual std::shared_ptr<ZKMJlpDevice> getJlpApi() = 0;
  virtual void createActions() = 0;
  virtual void initStateMachineSettingJl(const std::shared_ptr<State>& state) = 0;
  virtual void initStateMachineJlpMode(const std::shared_ptr<State>& state) = 0;
  virtual void initialize() = 0;
  virtual int64_t getBlockLength() const = 0;
  virtual void initBlockLength() = 0;
};

// The standard-profile driver: its set-up "SETTING_STP" and mode "STP_MODE", and the adjustment
// of the disconnection reason.
class ZKMBleStpDriver {
 public:
  virtual ~ZKMBleStpDriver() = default;
  // The standard-profile requests, as the owner hands them out.
  virtual std::shared_ptr<ZKMStpDevice> getStpApi() = 0;
  virtual void createActions() = 0;
  virtual void initStateMachineSettingStp(const std::shared_ptr<State>& state) = 0;
  virtual void initStateMachineStpMode(const std::shared_ptr<State>& state) = 0;
  virtual std::shared_ptr<ErrorInfo> updateDisconnectError(
      const std::shared_ptr<ErrorInfo>& errorInfo) = 0;
};

class ZKMDeviceDrivers {
 public:
  ZKMDeviceDrivers() = delete;

  using JlpDriverMaker =
      std::function<std::shared_ptr<ZKMBleJlpDriver>(const std::shared_ptr<ZKMBleDevice>& owner)>;
  using StpDriverMaker =
      std::function<std::shared_ptr<ZKMBleStpDriver>(const std::shared_ptr<ZKMBleDevice>& owner)>;
  using DeviceMaker =
      std::function<std::shared_ptr<ZKMDevice>(const std::shared_ptr<BLEDeviceSession>& session)>;

  static void registerJlpDriver(JlpDriverMaker maker);
  static void registerStpDriver(StpDriverMaker maker);
  // The access object of the devices that advertise the local name.
  static void registerDeviceForLocalName(const std::string& localName, DeviceMaker maker);

  // Empty until registered.
  static JlpDriverMaker jlpDriver();
  static StpDriverMaker stpDriver();
  static DeviceMaker deviceForLocalName(const std::string& localName);
};

}  // namespace velmo
