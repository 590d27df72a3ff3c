#include "recording/ZQBluetoothDeviceController.h"

#include <vector>

#include "platform/bluetooth/Service.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Crypto.h"
#include "recording/ZQLog.h"
#include "recording/ZQPeripheralSetting.h"
#include "recording/ZQQuillonConstants.h"

namespace ritmova {

using namespace platform::bluetooth;

namespace zq_bluetooth_controller_detail {

const ZQQuillonConstants& quillonIds() {
  return ZQQuillonConstants::constants();
}

std::string characteristicNameOf(const std::shared_ptr<Characteristic>& c) {
  return c ? quillonIds().characteristicName(c->uuid()) : "(null)";
}

bool sameCharacteristic(const std::shared_ptr<Characteristic>& a,
                        const std::shared_ptr<Characteristic>& b) {
  return a && b && a.get() == b.get();
}

}  // namespace zq_bluetooth_controller_detail

std::shared_ptr<ZQBluetoothDeviceController>
ZQBluetoothDeviceController::initWithConnectionDelegate(
    std::weak_ptr<ZQBluetoothDeviceConnectionDelegate> delegate) {
  auto controller = std::make_shared<ZQBluetoothDeviceController>(Token{}, std::move(delegate));
  controller->centralManager_ = CentralManager::create(controller, nullptr);
  return controller;
}

ZQBluetoothDeviceController::ZQBluetoothDeviceController(
    Token,
    std::weak_ptr<ZQBluetoothDeviceConnectionDelegate> delegate)
    : connectionDelegate_(std::move(delegate)) {}

ZQBluetoothDeviceController::~ZQBluetoothDeviceController() {
  if (scanTimer_)
    scanTimer_->invalidate();
}

void ZQBluetoothDeviceController::reportError(int64_t code,
                                              const std::optional<platform::Error>& error) {
  if (auto d = connectionDelegate_.lock())
    d->bluetoothDeviceControllerDidEncounterConnectionError(*this, code, error);
}

std::shared_ptr<ZQQuillonDevice> ZQBluetoothDeviceController::discoveredDevice(
    const std::shared_ptr<Peripheral>& p) const {
  if (!p)
    return nullptr;
  auto it = discoveredDevices_.find(p->identifier());
  return it == discoveredDevices_.end() ? nullptr : it->second;
}

void ZQBluetoothDeviceController::startScanning() {
  if (!centralManager_ || centralManager_->state() != ManagerState::PoweredOn)
    return;
  cmdCharacteristic_.reset();
  ecgCharacteristic_.reset();
  discoveredDevices_.clear();
  ScanOptions options;
  options.allowDuplicates = true;
  centralManager_->scanForPeripheralsWithServices(
      std::vector<BluetoothUUID>{zq_bluetooth_controller_detail::quillonIds().ecg6LeadServiceUUID},
      options);
  cancelScanTimeout();
  std::weak_ptr<ZQBluetoothDeviceController> weak = weak_from_this();
  scanTimer_ = platform::Timer::scheduledTimer(30.0, false, [weak](platform::Timer&) {
    if (auto self = weak.lock())
      self->scanTimeout();
  });
}

void ZQBluetoothDeviceController::stopScanning() {
  cancelScanTimeout();
  centralManager_->stopScan();
  if (connectedQuillonDevice_) {
    disconnectQuillonDevice(connectedQuillonDevice_);
    connectedQuillonDevice_.reset();
  }
  cmdCharacteristic_.reset();
  ecgCharacteristic_.reset();
  if (auto d = connectionDelegate_.lock())
    d->bluetoothControllerDidStopScanning(*this, false);
}

void ZQBluetoothDeviceController::cancelScanTimeout() {
  if (scanTimer_) {
    scanTimer_->invalidate();
    scanTimer_.reset();
  }
}

void ZQBluetoothDeviceController::scanTimeout() {
  cancelScanTimeout();
  centralManager_->stopScan();
  if (auto d = connectionDelegate_.lock())
    d->bluetoothControllerDidStopScanning(*this, true);
}

void ZQBluetoothDeviceController::connectQuillonDevice(
    const std::shared_ptr<ZQQuillonDevice>& device) {
  if (!device)
    return;
  auto it = discoveredDevices_.find(device->uuid());
  if (it == discoveredDevices_.end())
    return;
  cancelScanTimeout();
  centralManager_->stopScan();
  auto d = connectionDelegate_.lock();
  if (d)
    d->bluetoothControllerDidStopScanning(*this, false);
  centralManager_->connectPeripheral(it->second->peripheral());
  if (d)
    d->bluetoothDeviceControllerDidBeginConnecting(*this);
}

void ZQBluetoothDeviceController::disconnectQuillonDevice(
    const std::shared_ptr<ZQQuillonDevice>& device) {
  if (isConnectedDevice(device))
    centralManager_->cancelPeripheralConnection(connectedQuillonDevice_->peripheral());
}

bool ZQBluetoothDeviceController::isConnectedDevice(
    const std::shared_ptr<ZQQuillonDevice>& device) const {
  if (!device || !connectedQuillonDevice_ || !(connectedQuillonDevice_->uuid() == device->uuid()))
    return false;
  const auto state = connectedQuillonDevice_->peripheral()->state();
  return state == PeripheralState::Connected || state == PeripheralState::Connecting;
}

std::string ZQBluetoothDeviceController::sha256HashOfString(const std::string& text) {
  return platform::Crypto::sha256(text).hex();
}

std::string ZQBluetoothDeviceController::accessKeyCommandWithPeripheralName(
    const std::optional<std::string>& name) {
  const std::string text = ZQQuillonConstants::accessKeyWord() + name.value_or("(null)");
  return "K" + sha256HashOfString(text).substr(0, 16);
}

std::optional<uint8_t> ZQBluetoothDeviceController::batteryLevelFromBatteryValue(
    const platform::Data& value) {
  if (value.size() == 0)
    return std::nullopt;
  return value.bytes()[0];
}

std::shared_ptr<Characteristic> ZQBluetoothDeviceController::findCharacteristicUUID(
    const BluetoothUUID& uuid,
    const std::shared_ptr<Peripheral>& peripheral) {
  if (!peripheral)
    return nullptr;
  for (const auto& service :
       peripheral->services().value_or(std::vector<std::shared_ptr<Service>>{}))
    for (const auto& c :
         service->characteristics().value_or(std::vector<std::shared_ptr<Characteristic>>{}))
      if (c->uuid() == uuid)
        return c;
  return nullptr;
}

platform::Error ZQBluetoothDeviceController::commandStatusError(uint8_t status) {
  const char* text = "Unknown Error";
  switch (status) {
    case 2:
      text = "Failed";
      break;
    case 3:
      text = "Not Supported";
      break;
    case 4:
      text = "Invalid Parameter";
      break;
    case 5:
      text = "Invalid State";
      break;
    default:
      break;
  }
  return platform::Error::withDescription(ZQBluetoothErrorDomain, status, text);
}

void ZQBluetoothDeviceController::quillonDeviceEnableCaptureWithMode(
    const std::shared_ptr<ZQQuillonDevice>& device,
    int64_t mode) {
  using namespace zq_bluetooth_controller_detail;
  if (!isConnectedDevice(device))
    return;
  attributeDelegate_ = device;
  auto delegate = attributeDelegate_.lock();
  if (auto battery =
          findCharacteristicUUID(quillonIds().batteryLevelCharacteristicUUID, device->peripheral()))
    if (auto level = batteryLevelFromBatteryValue(battery->value().value_or(platform::Data()))) {
      device->deviceProperties()->batteryLevel = *level;
      if (delegate)
        delegate->bluetoothBatteryLevelUpdated(*level);
    }
  // The strength read on connecting usually arrives before the device asks for capture.
  if (delegate && lastRSSI_)
    delegate->bluetoothRSSIUpdated(*lastRSSI_);
  if (delegate)
    delegate->bluetoothDeviceControllerDevicePropertiesUpdated(device->deviceProperties());
  const auto setting = ZQPeripheralSetting::initWithMode(mode);
  if (cmdCharacteristic_)
    device->peripheral()->writeValue(platform::Data::fromString(setting.settingString),
                                     cmdCharacteristic_, WriteType::WithResponse);
}

void ZQBluetoothDeviceController::centralManagerDidUpdateState(
    const std::shared_ptr<CentralManager>& central) {
  switch (central->state()) {
    case ManagerState::Unknown:
      zqLog("ZQBluetoothDeviceController centralManagerDidUpdateState:CBManagerStateUnknown");
      break;
    case ManagerState::Resetting:
      zqLog("ZQBluetoothDeviceController centralManagerDidUpdateState:CBManagerStateResetting");
      break;
    case ManagerState::Unsupported:
    case ManagerState::Unauthorized:
      reportError(1, std::nullopt);
      break;
    case ManagerState::PoweredOff:
      reportError(2, std::nullopt);
      break;
    case ManagerState::PoweredOn:
      if (auto d = connectionDelegate_.lock())
        d->bluetoothControllerReadyToScan(*this);
      break;
  }
}

void ZQBluetoothDeviceController::centralManagerDidDiscoverPeripheral(
    const std::shared_ptr<CentralManager>&,
    const std::shared_ptr<Peripheral>& peripheral,
    const platform::Dictionary&,
    int64_t) {
  if (discoveredDevices_.count(peripheral->identifier()))
    return;
  auto device = std::make_shared<ZQQuillonDevice>(peripheral, weak_from_this());
  discoveredDevices_[peripheral->identifier()] = device;
  if (auto d = connectionDelegate_.lock())
    d->bluetoothDeviceControllerDidDiscoverQuillonDevice(*this, device);
}

void ZQBluetoothDeviceController::centralManagerDidConnectPeripheral(
    const std::shared_ptr<CentralManager>&,
    const std::shared_ptr<Peripheral>& peripheral) {
  using namespace zq_bluetooth_controller_detail;
  peripheral->setDelegate(weak_from_this());
  peripheral->discoverServices(std::vector<BluetoothUUID>{quillonIds().ecg6LeadServiceUUID,
                                                          quillonIds().batteryServiceUUID,
                                                          quillonIds().deviceInfoServiceUUID});
  lastRSSI_.reset();
  peripheral->readRSSI();
}

void ZQBluetoothDeviceController::peripheralDidReadRSSI(
    const std::shared_ptr<Peripheral>&,
    int64_t rssi,
    const std::optional<platform::Error>& error) {
  if (error) {
    reportError(0, error);
    return;
  }
  lastRSSI_ = static_cast<float>(rssi);
  if (auto a = attributeDelegate_.lock())
    a->bluetoothRSSIUpdated(*lastRSSI_);
}

void ZQBluetoothDeviceController::centralManagerDidFailToConnectPeripheral(
    const std::shared_ptr<CentralManager>&,
    const std::shared_ptr<Peripheral>&,
    const std::optional<platform::Error>& error) {
  connectedQuillonDevice_.reset();
  if (error)
    reportError(0, error);
}

void ZQBluetoothDeviceController::centralManagerDidDisconnectPeripheral(
    const std::shared_ptr<CentralManager>&,
    const std::shared_ptr<Peripheral>& peripheral,
    const std::optional<platform::Error>& error) {
  if (auto a = attributeDelegate_.lock())
    a->bluetoothDeviceControllerDeviceDisconnected(peripheral->identifier());
  auto device = connectedQuillonDevice_;
  if (auto d = connectionDelegate_.lock())
    d->bluetoothDeviceControllerDidDisconnectQuillonDevice(*this, device);
  connectedQuillonDevice_.reset();
  if (error)
    reportError(4, error);
}

void ZQBluetoothDeviceController::peripheralDidDiscoverServices(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::optional<platform::Error>& error) {
  using namespace zq_bluetooth_controller_detail;
  if (error) {
    reportError(0, error);
    return;
  }
  const auto& ids = quillonIds();
  bool ecgFound = false;
  for (const auto& service :
       peripheral->services().value_or(std::vector<std::shared_ptr<Service>>{})) {
    zqLog("ZQBluetoothDeviceController didDiscoverServices: discovered " +
          ids.serviceName(service->uuid()));
    if (service->uuid() == ids.ecg6LeadServiceUUID) {
      ecgFound = true;
      zqLog("ECG Service found. Discovering characteristics...");
      peripheral->discoverCharacteristics(
          std::vector<BluetoothUUID>{ids.ecg6LeadCmdCharacteristicUUID,
                                     ids.ecg6LeadEcgCharacteristicUUID},
          service);
    } else if (service->uuid() == ids.batteryServiceUUID) {
      zqLog("Battery Service found. Discovering characteristics...");
      peripheral->discoverCharacteristics(
          std::vector<BluetoothUUID>{ids.batteryLevelCharacteristicUUID}, service);
    } else if (service->uuid() == ids.deviceInfoServiceUUID) {
      zqLog("Device Info Service found. Discovering characteristics...");
      peripheral->discoverCharacteristics(
          std::vector<BluetoothUUID>{ids.deviceInfoModelNumberCharacteristicUUID,
                                     ids.deviceInfoSerialNumberCharacteristicUUID,
                                     ids.deviceInfoFirmwareRevisionCharacteristicUUID,
                                     ids.deviceInfoHardwareRevisionCharacteristicUUID,
                                     ids.deviceInfoSoftwareRevisionCharacteristicUUID,
                                     ids.deviceInfoManufacturerNameCharacteristicUUID},
          service);
    }
  }
  if (!ecgFound)
    reportError(0, std::nullopt);
}

void ZQBluetoothDeviceController::peripheralDidDiscoverCharacteristicsForService(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Service>& service,
    const std::optional<platform::Error>& error) {
  using namespace zq_bluetooth_controller_detail;
  if (error) {
    reportError(0, error);
    return;
  }
  const auto& ids = quillonIds();
  const auto list =
      service->characteristics().value_or(std::vector<std::shared_ptr<Characteristic>>{});
  if (service->uuid() == ids.ecg6LeadServiceUUID) {
    for (const auto& c : list) {
      if (c->uuid() == ids.ecg6LeadCmdCharacteristicUUID)
        cmdCharacteristic_ = c;
      else if (c->uuid() == ids.ecg6LeadEcgCharacteristicUUID)
        ecgCharacteristic_ = c;
    }
    if (cmdCharacteristic_ && ecgCharacteristic_)
      peripheral->setNotifyValue(true, cmdCharacteristic_);
    else
      reportError(0, std::nullopt);
  } else if (service->uuid() == ids.batteryServiceUUID) {
    for (const auto& c : list)
      if (c->uuid() == ids.batteryLevelCharacteristicUUID) {
        peripheral->readValueForCharacteristic(c);
        peripheral->setNotifyValue(true, c);
      }
  } else if (service->uuid() == ids.deviceInfoServiceUUID) {
    for (const auto& c : list)
      peripheral->readValueForCharacteristic(c);
  }
}

void ZQBluetoothDeviceController::peripheralDidUpdateNotificationStateForCharacteristic(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<platform::Error>& error) {
  using namespace zq_bluetooth_controller_detail;
  zqLog("ZQBluetoothDeviceController didUpdateNotificationStateForCharacteristic: " +
        characteristicNameOf(characteristic));
  if (error) {
    reportError(0, error);
    return;
  }
  if (!characteristic->isNotifying())
    return;
  if (sameCharacteristic(characteristic, cmdCharacteristic_)) {
    peripheral->writeValue(
        platform::Data::fromString(accessKeyCommandWithPeripheralName(peripheral->name())),
        cmdCharacteristic_, WriteType::WithResponse);
  } else if (sameCharacteristic(characteristic, ecgCharacteristic_)) {
    if (auto a = attributeDelegate_.lock())
      a->bluetoothCaptureEnabled(connectedQuillonDevice_);
  }
}

void ZQBluetoothDeviceController::commandStatusReceived(
    uint8_t status,
    const std::shared_ptr<Peripheral>& peripheral) {
  if (status != 1) {
    reportError(0, commandStatusError(status));
    return;
  }
  if (!attributeDelegate_.lock()) {
    connectedQuillonDevice_ = discoveredDevice(peripheral);
    if (auto d = connectionDelegate_.lock())
      d->bluetoothDeviceControllerDidConnectQuillonDevice(*this, connectedQuillonDevice_);
  } else if (ecgCharacteristic_) {
    peripheral->setNotifyValue(true, ecgCharacteristic_);
  }
}

void ZQBluetoothDeviceController::peripheralDidUpdateValueForCharacteristic(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<platform::Error>& error) {
  using namespace zq_bluetooth_controller_detail;
  const auto& ids = quillonIds();
  if (error) {
    zqLog("Error in didUpdateValueForCharacteristic: " + error->description());
    reportError(0, error);
    return;
  }
  const platform::Data value = characteristic->value().value_or(platform::Data());
  const auto& uuid = characteristic->uuid();
  if (uuid == ids.batteryLevelCharacteristicUUID) {
    // A value without bytes gives no level.
    auto level = batteryLevelFromBatteryValue(value);
    if (!level)
      return;
    if (auto device = discoveredDevice(peripheral))
      device->deviceProperties()->batteryLevel = *level;
    if (auto a = attributeDelegate_.lock())
      a->bluetoothBatteryLevelUpdated(*level);
    return;
  }
  std::optional<std::string>* field = nullptr;
  if (auto device = discoveredDevice(peripheral)) {
    auto& p = *device->deviceProperties();
    if (uuid == ids.deviceInfoModelNumberCharacteristicUUID)
      field = &p.modelNumber;
    else if (uuid == ids.deviceInfoSerialNumberCharacteristicUUID)
      field = &p.serialNumber;
    else if (uuid == ids.deviceInfoFirmwareRevisionCharacteristicUUID)
      field = &p.firmwareRevision;
    else if (uuid == ids.deviceInfoHardwareRevisionCharacteristicUUID)
      field = &p.hardwareRevision;
    else if (uuid == ids.deviceInfoSoftwareRevisionCharacteristicUUID)
      field = &p.softwareRevision;
    else if (uuid == ids.deviceInfoManufacturerNameCharacteristicUUID)
      field = &p.manufacturerName;
  }
  if (field) {
    *field = value.toString();
    return;
  }
  const bool command = sameCharacteristic(characteristic, cmdCharacteristic_);
  const bool ecg = sameCharacteristic(characteristic, ecgCharacteristic_);
  if ((command || ecg) && value.size() == 0) {
    zqLog("Notification received from: " + uuid.UUIDString() + ", with empty value");
    reportError(0, std::nullopt);
    return;
  }
  if (command) {
    commandStatusReceived(value.bytes()[0], peripheral);
  } else if (ecg) {
    if (auto a = attributeDelegate_.lock())
      a->bluetoothECGDataReceived(value);
  } else {
    zqLog("WARNING: Unhandled update to value for characteristic: " + uuid.UUIDString());
  }
}

void ZQBluetoothDeviceController::peripheralDidWriteValueForCharacteristic(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<platform::Error>& error) {
  using namespace zq_bluetooth_controller_detail;
  zqLog("ZQBluetoothDeviceController didWriteValueForCharacteristic: " +
        characteristicNameOf(characteristic));
  if (!error || !sameCharacteristic(characteristic, cmdCharacteristic_))
    return;
  reportError(error->code() == 5 ? 3 : 0, error);
}

}  // namespace ritmova
