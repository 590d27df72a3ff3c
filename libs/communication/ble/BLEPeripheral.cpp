#include "ble/BLEPeripheral.h"

#include <algorithm>

#include "ble/BLECentral.h"
#include "ble/BLEManager.h"
#include "ble/BLEPlatformError.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/Service.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/TransitionTable.h"
#include "tracking/BLEErrorInfo.h"
#include "util/BLEDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kBLEPeripheralTag = "BLEPeripheral";

std::string lowerBLEPeripheral(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A list of UUID strings from an argument (the null object: none).
std::optional<std::vector<std::string>> stringListBLEPeripheral(const platform::Value& v) {
  const platform::Array* list = v.asArray();
  if (!list)
    return std::nullopt;
  std::vector<std::string> out;
  for (const auto& item : *list)
    if (item.isString())
      out.push_back(item.stringValue());
  return out;
}

std::optional<std::vector<platform::bluetooth::BluetoothUUID>> uuidList(const platform::Value& v) {
  const platform::Array* list = v.asArray();
  if (!list)
    return std::nullopt;
  std::vector<platform::bluetooth::BluetoothUUID> out;
  for (const auto& item : *list) {
    if (auto u = item.objectAs<platform::bluetooth::BluetoothUUID>())
      out.push_back(*u);
    else if (item.isString())
      if (auto parsed = platform::bluetooth::BluetoothUUID::fromString(item.stringValue()))
        out.push_back(*parsed);
  }
  return out;
}

const platform::Value& argAtBLEPeripheral(const platform::Value& args, size_t i) {
  static const platform::Value absent;
  const platform::Array* list = args.asArray();
  if (!list || i >= list->size())
    return absent;
  return (*list)[i];
}

}  // namespace

std::shared_ptr<BLEPeripheral> BLEPeripheral::create(
    std::shared_ptr<Peripheral> peripheral,
    std::weak_ptr<BLEPeripheralCallback> callback) {
  std::shared_ptr<BLEPeripheral> self(
      new BLEPeripheral(std::move(peripheral), std::move(callback)));
  if (self->peripheral_)
    self->peripheral_->setDelegate(self);
  return self;
}

BLEPeripheral::BLEPeripheral(std::shared_ptr<Peripheral> peripheral,
                             std::weak_ptr<BLEPeripheralCallback> callback)
    : peripheral_(std::move(peripheral)), mBlePeripheralCallback(std::move(callback)) {
  BLEDebugLog::v(kBLEPeripheralTag, "initWithPeripheral", 0);
  initVariable();
}

BLEPeripheral::~BLEPeripheral() = default;

void BLEPeripheral::initVariable() {
  mSearchIncludeServiceUuids = std::vector<std::string>{};
  mCntIncludedService = 0;
  mCntCharacteristic = 0;
  mCntDescriptor = 0;
}

int64_t BLEPeripheral::getConnectionState() const {
  return peripheral_ ? static_cast<int64_t>(peripheral_->state()) : 0;
}

int64_t BLEPeripheral::getBluetoothState() const {
  int64_t state = mBluetoothState.load();
  if (state >= 0 && state <= 4)
    return 1;
  if (state == 5)
    return 2;
  return 0;
}

std::optional<std::vector<std::shared_ptr<BLEPeripheral::Service>>> BLEPeripheral::getServices()
    const {
  if (!peripheral_)
    return std::nullopt;
  return peripheral_->services();
}

std::vector<std::shared_ptr<BLEPeripheral::Service>> BLEPeripheral::servicesOrEmpty() const {
  return getServices().value_or(std::vector<std::shared_ptr<Service>>{});
}

int64_t BLEPeripheral::getMTU() const {
  if (!peripheral_)
    return 0;
  // Both lengths in one ask of the platform.
  const auto lengths = peripheral_->maximumWriteValueLengths();
  return static_cast<int64_t>(std::min(lengths.withoutResponse, lengths.withResponse));
}

void BLEPeripheral::connect() {
  BLEManager::getInstance()->getBleCentral()->connect(shared_from_this());
}

void BLEPeripheral::disconnect() {
  BLEManager::getInstance()->getBleCentral()->disconnect(shared_from_this());
}

void BLEPeripheral::beginBackgroundTask() {
  BLEManager::getInstance()->getBleCentral()->beginBackgroundTask();
}

// ---- GATT requests ----

void BLEPeripheral::setNotification(const std::shared_ptr<Characteristic>& characteristic,
                                    bool enable) {
  if (!characteristic) {
    BLEDebugLog::w(kBLEPeripheralTag, "setNotification", 3, {"characteristic is nil."});
    return;
  }
  peripheral_->setNotifyValue(enable, characteristic);
}

void BLEPeripheral::writeCharacteristic(const std::shared_ptr<Characteristic>& characteristic,
                                        const std::optional<platform::Data>& writeValue,
                                        int64_t writeType) {
  writeCharacteristic(characteristic, writeValue ? &*writeValue : nullptr, writeType);
}

void BLEPeripheral::writeCharacteristic(const std::shared_ptr<Characteristic>& characteristic,
                                        const platform::Data* writeValue,
                                        int64_t writeType) {
  if (!characteristic || !writeValue) {
    BLEDebugLog::w(kBLEPeripheralTag, "writeCharacteristic", 3,
                   {"characteristic or writeValue is nil."});
    return;
  }
  peripheral_->writeValue(*writeValue, characteristic,
                          static_cast<platform::bluetooth::WriteType>(writeType));
}

void BLEPeripheral::readCharacteristic(const std::shared_ptr<Characteristic>& characteristic) {
  if (!characteristic) {
    BLEDebugLog::w(kBLEPeripheralTag, "readCharacteristic", 3, {"characteristic is nil."});
    return;
  }
  peripheral_->readValueForCharacteristic(characteristic);
}

void BLEPeripheral::writeDescriptor(const std::shared_ptr<Descriptor>& descriptor,
                                    const std::optional<platform::Data>& writeValue) {
  if (!descriptor || !writeValue) {
    BLEDebugLog::w(kBLEPeripheralTag, "writeDescriptor", 3, {"descriptor or writeValue is nil."});
    return;
  }
  peripheral_->writeValue(*writeValue, descriptor);
}

void BLEPeripheral::readDescriptor(const std::shared_ptr<Descriptor>& descriptor) {
  if (!descriptor) {
    BLEDebugLog::w(kBLEPeripheralTag, "readDescriptor", 3, {"descriptor is nil."});
    return;
  }
  peripheral_->readValueForDescriptor(descriptor);
}

// ---- discovery primitives ----

void BLEPeripheral::discoverServices(const std::optional<std::vector<BluetoothUUID>>& uuids) {
  peripheral_->discoverServices(uuids);
}

void BLEPeripheral::discoverIncludedServices(const std::optional<std::vector<BluetoothUUID>>& uuids,
                                             const std::shared_ptr<Service>& service) {
  if (!service) {
    BLEDebugLog::w(kBLEPeripheralTag, "discoverIncludedServices", 3, {"service is nil."});
    return;
  }
  peripheral_->discoverIncludedServices(uuids, service);
}

void BLEPeripheral::discoverCharacteristics(const std::optional<std::vector<BluetoothUUID>>& uuids,
                                            const std::shared_ptr<Service>& service) {
  if (!service) {
    BLEDebugLog::w(kBLEPeripheralTag, "discoverCharacteristics", 3, {"service is nil."});
    return;
  }
  peripheral_->discoverCharacteristics(uuids, service);
}

void BLEPeripheral::discoverDescriptors(const std::shared_ptr<Characteristic>& characteristic) {
  if (!characteristic) {
    BLEDebugLog::w(kBLEPeripheralTag, "discoverDescriptors", 3, {"characteristic is nil."});
    return;
  }
  peripheral_->discoverDescriptorsForCharacteristic(characteristic);
}

// ---- discovery control ----

void BLEPeripheral::startDiscoverServices(
    const std::optional<std::vector<BluetoothUUID>>& serviceUuids,
    const std::optional<std::vector<std::string>>& includedServiceUuids) {
  platform::Value services = platform::Value::null();
  if (serviceUuids) {
    platform::Array list;
    for (const auto& u : *serviceUuids)
      list.push_back(platform::Value(std::make_shared<BluetoothUUID>(u)));
    services = platform::Value(std::move(list));
  }
  platform::Value included = platform::Value::null();
  if (includedServiceUuids) {
    platform::Array list;
    for (const auto& s : *includedServiceUuids)
      list.push_back(platform::Value(s));
    included = platform::Value(std::move(list));
  }
  issueEventAsyncWithLog("CMD_START_DISCOVER_SERVICES", platform::Value({services, included}));
}

void BLEPeripheral::cancelDiscoverServices() {
  // A result object, not a platform error: the error action reports nothing for it.
  issueEventAsyncWithLog(
      "EVT_GATT_ERROR",
      platform::Value({platform::Value(std::make_shared<BLEErrorInfo>(0x20000000f))}));
}

// ---- central listener ----

void BLEPeripheral::onBluetoothStateChange(int64_t state) {
  issueEventAsyncWithLog("EVT_BLUETOOTH_STATE_CHANGE", platform::Value({platform::Value(state)}));
}

void BLEPeripheral::onConnectionStateChange(int64_t state, const ErrorOpt& error) {
  issueEventAsyncWithLog("EVT_CONNECTION_STATE_CHANGE",
                         platform::Value({BLEPlatformError::wrap(error), platform::Value(state)}));
}

// ---- event issuing ----

bool BLEPeripheral::issueEventSync(std::string_view event, const platform::Value& arg) {
  return getStateMachine()->issueEventSync(StateMachine::eventName(event), arg) ==
         StateMachine::ISSUE_RESULT_SUCCESS();
}

bool BLEPeripheral::issueEventSyncWithLog(std::string_view event, const platform::Value& arg) {
  const platform::Value& name = StateMachine::eventName(event);
  int64_t result = getStateMachine()->issueEventSync(name, arg);
  if (eventCallback)
    eventCallback(name, result);
  return result == StateMachine::ISSUE_RESULT_SUCCESS();
}

void BLEPeripheral::issueEventAsync(std::string_view event, const platform::Value& arg) {
  getStateMachine()->issueEventAsync(StateMachine::eventName(event), arg);
}

void BLEPeripheral::issueEventAsyncWithLog(std::string_view event, const platform::Value& arg) {
  getStateMachine()->issueEventAsync(StateMachine::eventName(event), arg, eventCallback);
}

std::shared_ptr<StateMachine> BLEPeripheral::getStateMachine() {
  std::lock_guard lock(machineMutex_);
  if (!mStateMachine)
    initStateMachine();
  return mStateMachine;
}

// ---- platform delegate ----

namespace {
void logAnswer(const char* method, const std::optional<platform::Error>& error) {
  if (error)
    BLEDebugLog::e(kBLEPeripheralTag, method, 3, {platform::Value(error->description())});
  else
    BLEDebugLog::d(kBLEPeripheralTag, method, 3);
}
}  // namespace

void BLEPeripheral::peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>&,
                                                  const ErrorOpt& error) {
  logAnswer("didDiscoverServices", error);
  beginBackgroundTask();
  if (error)
    issueEventAsyncWithLog("EVT_GATT_ERROR", platform::Value({BLEPlatformError::wrap(error)}));
  else
    issueEventAsyncWithLog("EVT_DISCOVERED_SERVICES", platform::Value(platform::Array{}));
}

void BLEPeripheral::peripheralDidDiscoverIncludedServicesForService(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Service>&,
    const ErrorOpt& error) {
  logAnswer("didDiscoverIncludedServicesForService", error);
  beginBackgroundTask();
  if (error)
    issueEventAsyncWithLog("EVT_GATT_ERROR", platform::Value({BLEPlatformError::wrap(error)}));
  else
    issueEventAsyncWithLog("EVT_DISCOVERED_INCLUDED_SERVICES", platform::Value(platform::Array{}));
}

void BLEPeripheral::peripheralDidDiscoverCharacteristicsForService(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Service>&,
    const ErrorOpt& error) {
  logAnswer("didDiscoverCharacteristicsForService", error);
  beginBackgroundTask();
  if (error)
    issueEventAsyncWithLog("EVT_GATT_ERROR", platform::Value({BLEPlatformError::wrap(error)}));
  else
    issueEventAsyncWithLog("EVT_DISCOVERED_CHARACTERISTIC", platform::Value(platform::Array{}));
}

void BLEPeripheral::peripheralDidDiscoverDescriptorsForCharacteristic(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Characteristic>&,
    const ErrorOpt& error) {
  logAnswer("didDiscoverDescriptorsForCharacteristic", error);
  beginBackgroundTask();
  if (error)
    issueEventAsyncWithLog("EVT_GATT_ERROR", platform::Value({BLEPlatformError::wrap(error)}));
  else
    issueEventAsyncWithLog("EVT_DISCOVERED_DESCRIPTOR", platform::Value(platform::Array{}));
}

void BLEPeripheral::peripheralDidUpdateValueForCharacteristic(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Characteristic>& c,
    const ErrorOpt& error) {
  logAnswer("didUpdateValueForCharacteristic", error);
  beginBackgroundTask();
  issueEventSyncWithLog(
      "EVT_ON_CHARACTERISTIC_CHANGED",
      platform::Value({platform::Value::objectOrNull(c), BLEPlatformError::wrap(error)}));
}

void BLEPeripheral::peripheralDidWriteValueForCharacteristic(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Characteristic>& c,
    const ErrorOpt& error) {
  logAnswer("didWriteValueForCharacteristic", error);
  beginBackgroundTask();
  issueEventSyncWithLog(
      "EVT_ON_WRITE_CHARACTERISTIC",
      platform::Value({platform::Value::objectOrNull(c), BLEPlatformError::wrap(error)}));
}

void BLEPeripheral::peripheralDidUpdateNotificationStateForCharacteristic(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Characteristic>& c,
    const ErrorOpt& error) {
  logAnswer("didUpdateNotificationStateForCharacteristic", error);
  beginBackgroundTask();
  issueEventSyncWithLog(
      "EVT_ON_SET_NOTIFICATION",
      platform::Value({platform::Value::objectOrNull(c), BLEPlatformError::wrap(error)}));
}

void BLEPeripheral::peripheralDidUpdateValueForDescriptor(const std::shared_ptr<Peripheral>&,
                                                          const std::shared_ptr<Descriptor>& d,
                                                          const ErrorOpt& error) {
  logAnswer("didUpdateValueForDescriptor", error);
  beginBackgroundTask();
  issueEventSyncWithLog("EVT_ON_READ_DESCRIPTOR", platform::Value({platform::Value::objectOrNull(d),
                                                                   BLEPlatformError::wrap(error)}));
}

void BLEPeripheral::peripheralDidWriteValueForDescriptor(const std::shared_ptr<Peripheral>&,
                                                         const std::shared_ptr<Descriptor>& d,
                                                         const ErrorOpt& error) {
  logAnswer("didWriteValueForDescriptor", error);
  beginBackgroundTask();
  issueEventSyncWithLog(
      "EVT_ON_WRITE_DESCRIPTOR",
      platform::Value({platform::Value::objectOrNull(d), BLEPlatformError::wrap(error)}));
}

// ---- the machine ----

void BLEPeripheral::createActions() {
  std::weak_ptr<BLEPeripheral> weak = weak_from_this();
  using platform::Value;
  auto act = [weak](auto body) {
    return makeAction([weak, body](const Value& event, const Value& arg) {
      if (auto self = weak.lock())
        body(*self, event, arg);
    });
  };
  auto callback = [](BLEPeripheral& self) { return self.mBlePeripheralCallback.lock(); };

  initialize = act([](BLEPeripheral& self, const Value&, const Value&) { self.initVariable(); });

  callDiscoverServices = act([](BLEPeripheral& self, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::array(), ArgType::array()}, arg))
      return;
    // Each run counts its own answers from zero.
    self.initVariable();
    self.mSearchIncludeServiceUuids = stringListBLEPeripheral(argAtBLEPeripheral(arg, 1));
    self.discoverServices(uuidList(argAtBLEPeripheral(arg, 0)));
  });

  callDiscoverIncludedServices = act([](BLEPeripheral& self, const Value&, const Value&) {
    size_t n = self.mSearchIncludeServiceUuids ? self.mSearchIncludeServiceUuids->size() : 0;
    for (const auto& service : self.servicesOrEmpty()) {
      if (n == 0) {
        self.discoverIncludedServices(std::nullopt, service);
        continue;
      }
      std::string uuid = lowerBLEPeripheral(service->uuid().UUIDString());
      for (const auto& wanted : *self.mSearchIncludeServiceUuids) {
        if (lowerBLEPeripheral(wanted) == uuid) {
          ++self.mCntIncludedService;
          self.discoverIncludedServices(std::nullopt, service);
          BLEDebugLog::d(kBLEPeripheralTag, "callDiscoverIncludedServices", 3,
                         {"discoverIncludedServices:", Value(service->uuid().UUIDString())});
          break;
        }
      }
    }
  });

  callDiscoverCharacteristics = act([](BLEPeripheral& self, const Value&, const Value&) {
    auto services = self.servicesOrEmpty();
    self.mCntCharacteristic = static_cast<int64_t>(services.size());
    for (const auto& service : services) {
      auto included = service->includedServices().value_or(std::vector<std::shared_ptr<Service>>{});
      self.mCntCharacteristic += static_cast<int64_t>(included.size());
      for (const auto& inc : included)
        self.discoverCharacteristics(std::nullopt, inc);
      self.discoverCharacteristics(std::nullopt, service);
    }
  });

  callDiscoverDescriptor = act([](BLEPeripheral& self, const Value&, const Value&) {
    self.mCntDescriptor = 0;
    for (const auto& service : self.servicesOrEmpty()) {
      auto list =
          service->characteristics().value_or(std::vector<std::shared_ptr<Characteristic>>{});
      self.mCntDescriptor += static_cast<int64_t>(list.size());
      for (const auto& c : list)
        self.discoverDescriptors(c);
    }
  });

  decCntIncludedService =
      act([](BLEPeripheral& self, const Value&, const Value&) { --self.mCntIncludedService; });
  decCntCharacteristic =
      act([](BLEPeripheral& self, const Value&, const Value&) { --self.mCntCharacteristic; });
  decCntDescriptor =
      act([](BLEPeripheral& self, const Value&, const Value&) { --self.mCntDescriptor; });

  endDiscoverServices = act([callback](BLEPeripheral& self, const Value&, const Value&) {
    if (auto cb = callback(self))
      cb->onServicesDiscovered(std::nullopt);
  });

  notifyGattErr = act([callback](BLEPeripheral& self, const Value&, const Value& arg) {
    if (!StateMachine::checkEventArgs({ArgType::object<BLEPlatformError>()}, arg))
      return;
    if (auto cb = callback(self))
      cb->onServicesDiscovered(BLEPlatformError::unwrap(argAtBLEPeripheral(arg, 0)));
  });

  onBluetoothStateChangeAction =
      act([callback](BLEPeripheral& self, const Value&, const Value& arg) {
        if (!StateMachine::checkEventArgs({ArgType::number()}, arg))
          return;
        int64_t state = argAtBLEPeripheral(arg, 0).longLongValue();
        self.mBluetoothState.store(state);
        if (auto cb = callback(self))
          cb->onBluetoothStateChange(state);
      });

  onConnectionStateChangeAction =
      act([callback](BLEPeripheral& self, const Value&, const Value& arg) {
        if (!StateMachine::checkEventArgs({ArgType::object<BLEPlatformError>(), ArgType::number()},
                                          arg))
          return;
        if (auto cb = callback(self))
          cb->onConnectionStateChange(BLEPlatformError::unwrap(argAtBLEPeripheral(arg, 0)),
                                      argAtBLEPeripheral(arg, 1).longLongValue());
      });

  auto characteristicAction = [act, callback](auto deliver) {
    return act([callback, deliver](BLEPeripheral& self, const Value&, const Value& arg) {
      if (!StateMachine::checkEventArgs(
              {ArgType::object<Characteristic>(), ArgType::object<BLEPlatformError>()}, arg))
        return;
      if (auto cb = callback(self))
        deliver(*cb, argAtBLEPeripheral(arg, 0).objectAs<Characteristic>(),
                BLEPlatformError::unwrap(argAtBLEPeripheral(arg, 1)));
    });
  };
  auto descriptorAction = [act, callback](auto deliver) {
    return act([callback, deliver](BLEPeripheral& self, const Value&, const Value& arg) {
      if (!StateMachine::checkEventArgs(
              {ArgType::object<Descriptor>(), ArgType::object<BLEPlatformError>()}, arg))
        return;
      if (auto cb = callback(self))
        deliver(*cb, argAtBLEPeripheral(arg, 0).objectAs<Descriptor>(),
                BLEPlatformError::unwrap(argAtBLEPeripheral(arg, 1)));
    });
  };
  onNotificationSetAction =
      characteristicAction([](BLEPeripheralCallback& cb, const std::shared_ptr<Characteristic>& c,
                              const ErrorOpt& e) { cb.onNotificationSet(c, e); });
  onCharacteristicChangedAction =
      characteristicAction([](BLEPeripheralCallback& cb, const std::shared_ptr<Characteristic>& c,
                              const ErrorOpt& e) { cb.onCharacteristicChanged(c, e); });
  onCharacteristicWriteAction =
      characteristicAction([](BLEPeripheralCallback& cb, const std::shared_ptr<Characteristic>& c,
                              const ErrorOpt& e) { cb.onCharacteristicWrite(c, e); });
  onDescriptorReadAction =
      descriptorAction([](BLEPeripheralCallback& cb, const std::shared_ptr<Descriptor>& d,
                          const ErrorOpt& e) { cb.onDescriptorRead(d, e); });
  onDescriptorWriteAction =
      descriptorAction([](BLEPeripheralCallback& cb, const std::shared_ptr<Descriptor>& d,
                          const ErrorOpt& e) { cb.onDescriptorWrite(d, e); });

  hasAllIncludedServices = makeGuard([weak](const Value&) {
    auto self = weak.lock();
    return self && self->mCntIncludedService == 0;
  });
  hasAllCharacteristic = makeGuard([weak](const Value&) {
    auto self = weak.lock();
    return self && self->mCntCharacteristic == 0;
  });
  hasAllDescriptor = makeGuard([weak](const Value&) {
    auto self = weak.lock();
    return self && self->mCntDescriptor == 0;
  });
}

void BLEPeripheral::initStateMachine() {
  std::string name = peripheral_ ? peripheral_->name().value_or("") : "";
  mStateMachine = StateMachine::create("BLEPeripheral:" + name);
  createActions();

  mDiscoverService = State::create(mStateMachine, "DISCOVER_SERVICE");
  auto discovery = mDiscoverService->addRegion();
  auto before = State::create(discovery, initialize, nullptr, nullptr, "BEFORE_DISCOVER_SERVICES");
  auto services =
      State::create(discovery, callDiscoverServices, nullptr, nullptr, "DISCOVERING_SERVICES");
  auto included = State::create(discovery, callDiscoverIncludedServices, nullptr, nullptr,
                                "DISCOVERING_INCLUDED_SERVICES");
  auto characteristics = State::create(discovery, callDiscoverCharacteristics, nullptr, nullptr,
                                       "DISCOVERING_CHARACTERISTICS");
  auto descriptors =
      State::create(discovery, callDiscoverDescriptor, nullptr, nullptr, "DISCOVERING_DESCRIPTOR");
  auto callbacks = mDiscoverService->addRegion();
  auto wait = State::create(callbacks, "WAIT_EVENT");

  using namespace transitions;

  // Event transitions.
  on(before, "CMD_START_DISCOVER_SERVICES", services);
  on(services, "EVT_DISCOVERED_SERVICES", included);
  on(services, "EVT_GATT_ERROR", before, {notifyGattErr});
  on(included, "EVT_DISCOVERED_INCLUDED_SERVICES", stays, {decCntIncludedService});
  on(included, "EVT_GATT_ERROR", before, {notifyGattErr});
  on(included, "CMD_START_DISCOVER_SERVICES", services);
  on(characteristics, "EVT_DISCOVERED_CHARACTERISTIC", stays, {decCntCharacteristic});
  on(characteristics, "EVT_GATT_ERROR", before, {notifyGattErr});
  on(characteristics, "CMD_START_DISCOVER_SERVICES", services);
  on(descriptors, "EVT_DISCOVERED_DESCRIPTOR", stays, {decCntDescriptor});
  on(descriptors, "EVT_GATT_ERROR", before, {notifyGattErr});
  on(descriptors, "CMD_START_DISCOVER_SERVICES", services);
  on(wait, "EVT_BLUETOOTH_STATE_CHANGE", stays, {onBluetoothStateChangeAction});
  on(wait, "EVT_CONNECTION_STATE_CHANGE", stays, {onConnectionStateChangeAction});
  on(wait, "EVT_ON_SET_NOTIFICATION", stays, {onNotificationSetAction});
  on(wait, "EVT_ON_CHARACTERISTIC_CHANGED", stays, {onCharacteristicChangedAction});
  on(wait, "EVT_ON_WRITE_CHARACTERISTIC", stays, {onCharacteristicWriteAction});
  on(wait, "EVT_ON_READ_DESCRIPTOR", stays, {onDescriptorReadAction});
  on(wait, "EVT_ON_WRITE_DESCRIPTOR", stays, {onDescriptorWriteAction});

  // Completion transitions.
  done(included, hasAllIncludedServices, characteristics);
  done(characteristics, hasAllCharacteristic, descriptors);
  done(descriptors, hasAllDescriptor, before, {endDiscoverServices});

  mStateMachine->active();
}

}  // namespace velmo
