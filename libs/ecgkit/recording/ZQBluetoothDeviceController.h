// ZQBluetoothDeviceController: finds six-lead recorders, connects one, unlocks it with the access
// key, reads its Device Information and battery, switches it into the stream mode the screen asks
// for and relays each ECG notification to the device object. A scan lasts at most 30 seconds;
// each recorder is announced once per scan. Errors reach the connection delegate as codes 0 to 4
// (0 connection or protocol failure, 1 Bluetooth unsupported or not authorised, 2 powered off,
// 3 a command write refused with attribute error 5, 4 the link dropped with an error). All calls
// and callbacks run on the main queue.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/dispatch/Timer.h"
#include "recording/ZQQuillonDevice.h"

namespace ritmova {

class ZQBluetoothDeviceController;

// The recording screen's side; all required.
class ZQBluetoothDeviceConnectionDelegate {
 public:
  virtual ~ZQBluetoothDeviceConnectionDelegate() = default;
  virtual void bluetoothControllerReadyToScan(ZQBluetoothDeviceController& controller) = 0;
  virtual void bluetoothControllerDidStopScanning(ZQBluetoothDeviceController& controller,
                                                  bool timeout) = 0;
  virtual void bluetoothDeviceControllerDidDiscoverQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) = 0;
  virtual void bluetoothDeviceControllerDidBeginConnecting(
      ZQBluetoothDeviceController& controller) = 0;
  virtual void bluetoothDeviceControllerDidConnectQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) = 0;
  // device is null when the link dropped before the recorder accepted the key.
  virtual void bluetoothDeviceControllerDidDisconnectQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) = 0;
  virtual void bluetoothDeviceControllerDidEncounterConnectionError(
      ZQBluetoothDeviceController& controller,
      int64_t code,
      const std::optional<platform::Error>& internalError) = 0;
};

class ZQBluetoothDeviceController
    : public platform::bluetooth::CentralManagerDelegate,
      public platform::bluetooth::PeripheralDelegate,
      public ZQQuillonDeviceInternalDelegate,
      public std::enable_shared_from_this<ZQBluetoothDeviceController> {
 public:
  using Peripheral = platform::bluetooth::Peripheral;
  using Characteristic = platform::bluetooth::Characteristic;
  using CentralManager = platform::bluetooth::CentralManager;

  static std::shared_ptr<ZQBluetoothDeviceController> initWithConnectionDelegate(
      std::weak_ptr<ZQBluetoothDeviceConnectionDelegate> delegate);
  ~ZQBluetoothDeviceController() override;

  void startScanning();
  void stopScanning();
  void cancelScanTimeout();
  void scanTimeout();
  void connectQuillonDevice(const std::shared_ptr<ZQQuillonDevice>& device);
  void disconnectQuillonDevice(const std::shared_ptr<ZQQuillonDevice>& device);
  bool isConnectedDevice(const std::shared_ptr<ZQQuillonDevice>& device) const;

  // "K" and the first 16 lower-case hex digits of the SHA-256 of the access word and the name
  // (a missing name reads "(null)").
  static std::string accessKeyCommandWithPeripheralName(const std::optional<std::string>& name);
  // 64 lower-case hex digits.
  static std::string sha256HashOfString(const std::string& text);
  // The first byte; nullopt for a value without bytes.
  static std::optional<uint8_t> batteryLevelFromBatteryValue(const platform::Data& value);
  static std::shared_ptr<Characteristic> findCharacteristicUUID(
      const platform::bluetooth::BluetoothUUID& uuid,
      const std::shared_ptr<Peripheral>& peripheral);
  // The error of a command status: "Failed", "Not Supported", "Invalid Parameter", "Invalid
  // State" for 2 to 5, "Unknown Error" for any other.
  static platform::Error commandStatusError(uint8_t status);

  void quillonDeviceEnableCaptureWithMode(const std::shared_ptr<ZQQuillonDevice>& device,
                                          int64_t mode) override;

  const std::shared_ptr<CentralManager>& centralManager() const { return centralManager_; }
  const std::shared_ptr<ZQQuillonDevice>& connectedQuillonDevice() const {
    return connectedQuillonDevice_;
  }
  const std::map<platform::UUID, std::shared_ptr<ZQQuillonDevice>>& discoveredDevices() const {
    return discoveredDevices_;
  }

  // Central and peripheral callbacks.
  void centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& central) override;
  void centralManagerDidDiscoverPeripheral(const std::shared_ptr<CentralManager>&,
                                           const std::shared_ptr<Peripheral>& peripheral,
                                           const platform::Dictionary&,
                                           int64_t) override;
  void centralManagerDidConnectPeripheral(const std::shared_ptr<CentralManager>&,
                                          const std::shared_ptr<Peripheral>& peripheral) override;
  void centralManagerDidFailToConnectPeripheral(
      const std::shared_ptr<CentralManager>&,
      const std::shared_ptr<Peripheral>&,
      const std::optional<platform::Error>& error) override;
  void centralManagerDidDisconnectPeripheral(const std::shared_ptr<CentralManager>&,
                                             const std::shared_ptr<Peripheral>& peripheral,
                                             const std::optional<platform::Error>& error) override;
  void peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>& peripheral,
                                     const std::optional<platform::Error>& error) override;
  void peripheralDidDiscoverCharacteristicsForService(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<platform::bluetooth::Service>& service,
      const std::optional<platform::Error>& error) override;
  void peripheralDidUpdateValueForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void peripheralDidWriteValueForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void peripheralDidUpdateNotificationStateForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void peripheralDidReadRSSI(const std::shared_ptr<Peripheral>& peripheral,
                             int64_t rssi,
                             const std::optional<platform::Error>& error) override;

 private:
  struct Token {};

 public:
  ZQBluetoothDeviceController(Token, std::weak_ptr<ZQBluetoothDeviceConnectionDelegate> delegate);

 private:
  void reportError(int64_t code, const std::optional<platform::Error>& error);
  std::shared_ptr<ZQQuillonDevice> discoveredDevice(const std::shared_ptr<Peripheral>& p) const;
  void commandStatusReceived(uint8_t status, const std::shared_ptr<Peripheral>& peripheral);

  std::weak_ptr<ZQBluetoothDeviceConnectionDelegate> connectionDelegate_;
  std::weak_ptr<ZQBluetoothDeviceAttributeInternalDelegate> attributeDelegate_;
  std::shared_ptr<CentralManager> centralManager_;
  std::shared_ptr<platform::Timer> scanTimer_;
  std::map<platform::UUID, std::shared_ptr<ZQQuillonDevice>> discoveredDevices_;
  std::shared_ptr<ZQQuillonDevice> connectedQuillonDevice_;
  std::shared_ptr<Characteristic> cmdCharacteristic_;
  std::shared_ptr<Characteristic> ecgCharacteristic_;
  // The signal strength read after the last connection, in dBm.
  std::optional<float> lastRSSI_;
};

}  // namespace ritmova
