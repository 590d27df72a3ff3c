#include "devices/sdk/ZKMDeviceManager.h"

#include <vector>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMDeviceDiscoveryInfo.h"
#include "devices/sdk/ZKMLog.h"
#include "devices/sdk/ZKMSessionInfo.h"
#include "platform/app/ApplicationState.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"

namespace vantaline::sdk {

namespace zkmmanager {

using platform::bluetooth::BluetoothUUID;
using platform::bluetooth::ManagerState;
using platform::bluetooth::PeripheralState;

constexpr const char* kInvalidArgument = "NSInvalidArgumentException";
constexpr double kStatePollInterval = 0.1;

std::mutex instanceMutex;
std::shared_ptr<ZKMDeviceManager>& instance() {
  static std::shared_ptr<ZKMDeviceManager> manager;
  return manager;
}

// The services a scan for the category looks for; none for 0 and unknown values.
std::vector<BluetoothUUID> servicesForCategory(ZKMDeviceCategory category) {
  const ZKMUUIDs& u = ZKMUUIDs::shared();
  switch (category) {
    case ZKMDeviceCategory::BloodPressureMonitor:
      return {u.bloodPressureService};
    case ZKMDeviceCategory::WeightScale:
      return {u.weightScaleService};
    case ZKMDeviceCategory::BodyCompositionMonitor:
      return {u.weightScaleService, u.bodyCompositionService};
    case ZKMDeviceCategory::PulseOximeter:
      return {u.pulseOximeterService};
    case ZKMDeviceCategory::HealthThermometer:
      return {u.healthThermometerService};
    case ZKMDeviceCategory::Any:
      return {u.bloodPressureService, u.weightScaleService, u.bodyCompositionService,
              u.pulseOximeterService, u.healthThermometerService};
    case ZKMDeviceCategory::Unknown:
      break;
  }
  return {};
}

[[noreturn]] void refuse(const char* operation, const char* text) {
  ZKMLogW("%s", text);
  throw platform::Exception(kInvalidArgument, std::string(operation) + ": " + text);
}

std::optional<std::string> localNameOf(const std::shared_ptr<ZKMDeviceDiscoveryInfo>& info) {
  if (!info)
    return std::nullopt;
  platform::Value name = info->advertisementData().get(ZKMAdvertisementDataKey::LocalName);
  if (const std::string* text = name.asString())
    return *text;
  return std::nullopt;
}

}  // namespace zkmmanager

// Creation and shutdown.

std::shared_ptr<ZKMDeviceManager> ZKMDeviceManager::sharedManager() {
  std::lock_guard lock(zkmmanager::instanceMutex);
  auto& manager = zkmmanager::instance();
  if (!manager) {
    manager = std::shared_ptr<ZKMDeviceManager>(new ZKMDeviceManager());
    platform::testing::registerReset("vantaline.sdk.ZKMDeviceManager", [] {
      std::shared_ptr<ZKMDeviceManager> old;
      {
        std::lock_guard lock(zkmmanager::instanceMutex);
        old.swap(zkmmanager::instance());
      }
      if (old)
        old->shutDown();
    });
    manager->start();
  }
  return manager;
}

ZKMDeviceManager::ZKMDeviceManager() = default;

ZKMDeviceManager::~ZKMDeviceManager() = default;

std::shared_ptr<platform::DispatchQueue> ZKMDeviceManager::internalQueue() {
  static const auto queue = platform::DispatchQueue::create(InternalQueueLabel);
  return queue;
}

void ZKMDeviceManager::start() {
  ZKMLogV("defined ZKM_OPTION_CALLBACK_USING_MAIN_QUEUE");
  ZKMLogV("defined ZKM_OPTION_ENABLE_RETRY_FOR_NOTIFICATION_ACTIVATION");
  ZKMLogV("defined ZKM_OPTION_RETRY_INTERVAL_FOR_NOTIFICATION_ACTIVATION %f",
          ZKMOptionRetryIntervalForNotificationActivation);
  ZKMLogV("defined ZKM_OPTION_RETRY_COUNT_FOR_NOTIFICATION_ACTIVATION %d",
          ZKMOptionRetryCountForNotificationActivation);
  platform::bluetooth::CentralManagerOptions options;
  options.showPowerAlert = false;
  ZKMLogD("-[CBCentralManager initWithDelegate:queue:options:] options:%@",
          platform::Dictionary{{"kCBInitOptionShowPowerAlert", platform::Value(false)}});
  central_ = platform::bluetooth::CentralManager::create(
      std::static_pointer_cast<platform::bluetooth::CentralManagerDelegate>(shared_from_this()),
      internalQueue(), options);
  pollCentralState();
}

void ZKMDeviceManager::shutDown() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (central_)
    central_->setDelegate({});
}

void ZKMDeviceManager::pollCentralState() {
  static const auto pollQueue =
      platform::DispatchQueue::create(ObserveCentralManagerStateQueueLabel);
  auto look = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weakLook = look;
  *look = [weak = weak_from_this(), weakLook] {
    auto self = weak.lock();
    if (!self)
      return;
    const auto centralState = self->central_->state();
    if (centralState == platform::bluetooth::ManagerState::Unknown ||
        centralState == platform::bluetooth::ManagerState::Resetting) {
      if (auto again = weakLook.lock())
        pollQueue->asyncAfter(zkmmanager::kStatePollInterval, [again] { (*again)(); });
      return;
    }
    // Recorded on the internal queue, where the central's own state reports are. A scan that
    // started before this point keeps its closures: its completion is still owed.
    self->performInternally([centralState](ZKMDeviceManager& manager) {
      ZKMDeviceManagerState mapped;
      if (zkm_convertManagerState(centralState, &mapped))
        manager.state_.store(mapped);
      manager.stateKnown_ = true;
      auto held = std::move(manager.heldUntilStateKnown_);
      manager.heldUntilStateKnown_.clear();
      for (auto& work : held)
        work(manager);
      ZKMDeviceManagerAuthorization authorization;
      if (zkm_convertManagerAuthorization(platform::bluetooth::CentralManager::authorization(),
                                          &authorization))
        manager.authorization_.store(authorization);
      auto& center = platform::NotificationCenter::defaultCenter();
      std::weak_ptr<ZKMDeviceManager> weakManager = manager.weak_from_this();
      for (const char* name : {platform::ApplicationState::didEnterBackgroundNotification,
                               platform::ApplicationState::willEnterForegroundNotification})
        center.addObserver(&manager, name, platform::Value(), internalQueue(),
                           [weakManager](const platform::Notification& notification) {
                             if (auto m = weakManager.lock())
                               m->zkm_observeNotification(notification);
                           });
    });
  };
  pollQueue->async([look] { (*look)(); });
}

// Queues.

void ZKMDeviceManager::performInternally(std::function<void(ZKMDeviceManager&)> work) {
  if (platform::DispatchQueue::currentLabel() == InternalQueueLabel) {
    work(*this);
    return;
  }
  internalQueue()->async([weak = weak_from_this(), work = std::move(work)] {
    if (auto self = weak.lock())
      work(*self);
  });
}

void ZKMDeviceManager::performOnceStateKnown(std::function<void(ZKMDeviceManager&)> work) {
  performInternally([work = std::move(work)](ZKMDeviceManager& self) mutable {
    if (self.stateKnown_)
      work(self);
    else
      self.heldUntilStateKnown_.push_back(std::move(work));
  });
}

void ZKMDeviceManager::performOnMain(std::function<void()> work) {
  if (platform::RunLoop::isMainThread())
    work();
  else
    platform::DispatchQueue::main()->async(std::move(work));
}

// Properties.

std::shared_ptr<ZKMDeviceManagerDataSource> ZKMDeviceManager::dataSource() const {
  std::lock_guard lock(dataSourceMutex_);
  return dataSource_.lock();
}

void ZKMDeviceManager::setDataSource(std::weak_ptr<ZKMDeviceManagerDataSource> dataSource) {
  std::lock_guard lock(dataSourceMutex_);
  dataSource_ = std::move(dataSource);
}

bool ZKMDeviceManager::zkm_convertManagerState(platform::bluetooth::ManagerState state,
                                               ZKMDeviceManagerState* out) {
  using platform::bluetooth::ManagerState;
  switch (state) {
    case ManagerState::Unknown:
    case ManagerState::Resetting:
      *out = ZKMDeviceManagerState::Unknown;
      return true;
    case ManagerState::Unsupported:
      *out = ZKMDeviceManagerState::Unsupported;
      return true;
    case ManagerState::Unauthorized:
      *out = ZKMDeviceManagerState::Unauthorized;
      return true;
    case ManagerState::PoweredOff:
      *out = ZKMDeviceManagerState::PoweredOff;
      return true;
    case ManagerState::PoweredOn:
      *out = ZKMDeviceManagerState::PoweredOn;
      return true;
  }
  return false;
}

bool ZKMDeviceManager::zkm_convertManagerAuthorization(
    platform::bluetooth::ManagerAuthorization auth,
    ZKMDeviceManagerAuthorization* out) {
  using platform::bluetooth::ManagerAuthorization;
  switch (auth) {
    case ManagerAuthorization::Denied:
      *out = ZKMDeviceManagerAuthorization::Denied;
      return true;
    case ManagerAuthorization::AllowedAlways:
      *out = ZKMDeviceManagerAuthorization::AllowedAlways;
      return true;
    case ManagerAuthorization::NotDetermined:
      *out = ZKMDeviceManagerAuthorization::NotDetermined;
      return true;
    case ManagerAuthorization::Restricted:
      *out = ZKMDeviceManagerAuthorization::Restricted;
      return true;
  }
  return false;
}

// Scans.

void ZKMDeviceManager::scanForDevicesWithCategory(ZKMDeviceCategory category,
                                                  ScanObserverBlock observer,
                                                  CompletionBlock completion) {
  const char* op = "-[ZKMDeviceManager scanForDevicesWithCategory:usingObserver:completion:]";
  ZKMLogI("[IN] categories:%@ observer:%@ completion:%@", ZKMDeviceCategoryDescription(category),
          observer, completion);
  if (!completion)
    zkmmanager::refuse(op, "completion cannot be nil");
  auto services = zkmmanager::servicesForCategory(category);
  if (services.empty())
    zkmmanager::refuse(op, "category cannot be none");
  performOnceStateKnown([category, services = std::move(services), observer = std::move(observer),
                         completion = std::move(completion)](ZKMDeviceManager& self) mutable {
    self.scanOnQueue(category, std::move(services), std::move(observer), std::move(completion));
  });
}

void ZKMDeviceManager::scanOnQueue(ZKMDeviceCategory category,
                                   std::vector<platform::bluetooth::BluetoothUUID> services,
                                   ScanObserverBlock observer,
                                   CompletionBlock completion) {
  auto early = [&completion](ZKMCompletionReason reason) {
    performOnMain([completion, reason] {
      ZKMLogI("[SCAN] completion(%@)", ZKMCompletionReasonDescription(reason));
      completion(reason);
    });
  };
  if (state() != ZKMDeviceManagerState::PoweredOn)
    return early(ZKMCompletionReason::PoweredOff);
  if (scanCompletionBlock_)
    return early(ZKMCompletionReason::Busy);
  discoveredDevices_.clear();
  std::weak_ptr<ZKMDeviceManager> weak = weak_from_this();
  scanStartBlock_ = [weak, services] {
    auto self = weak.lock();
    if (!self)
      return;
    platform::bluetooth::ScanOptions options;
    options.allowDuplicates = true;
    ZKMLogD("-[CBCentralManager scanForPeripheralsWithServices:options:] services:%@ options:%@",
            std::optional(services),
            platform::Dictionary{{"kCBScanOptionAllowDuplicatesKey", platform::Value(true)}});
    self->central_->scanForPeripheralsWithServices(services, options);
  };
  scanObserverBlock_ = [category, observer](const platform::Dictionary& deviceInfo) {
    if (!observer)
      return;
    auto found =
        static_cast<ZKMDeviceCategory>(deviceInfo.get(ZKMDeviceInfoKey::Category).longLongValue());
    if (category == ZKMDeviceCategory::Any || category == found) {
      ZKMLogV("[SCAN] observer(%@)", deviceInfo);
      performOnMain([observer, deviceInfo] { observer(deviceInfo); });
    } else {
      ZKMLogV("[SCAN] category(%@) mismatch -> ignore", ZKMDeviceCategoryDescription(found));
    }
  };
  scanCompletionBlock_ = [weak, completion](ZKMCompletionReason reason) {
    if (auto self = weak.lock()) {
      ZKMLogD("-[CBCentralManager stopScan]");
      self->central_->stopScan();
      self->clearScanBlocks();
    }
    performOnMain([completion, reason] {
      ZKMLogI("[SCAN] completion(%@)", ZKMCompletionReasonDescription(reason));
      completion(reason);
    });
  };
  auto startScan = scanStartBlock_;
  startScan();
}

void ZKMDeviceManager::clearScanBlocks() {
  scanStartBlock_ = nullptr;
  scanObserverBlock_ = nullptr;
  scanCompletionBlock_ = nullptr;
}

void ZKMDeviceManager::stopScan() {
  ZKMLogI("[IN]");
  performInternally([](ZKMDeviceManager& self) {
    if (auto end = self.scanCompletionBlock_)
      end(ZKMCompletionReason::Canceled);
  });
}

void ZKMDeviceManager::zkm_observeNotification(const platform::Notification& notification) {
  ZKMLogD("[IN] notification:%@", notification.name);
  performInternally([name = notification.name](ZKMDeviceManager& self) {
    if (name == platform::ApplicationState::didEnterBackgroundNotification) {
      if (self.scanCompletionBlock_) {
        ZKMLogD("-[CBCentralManager stopScan]");
        self.central_->stopScan();
      }
    } else if (name == platform::ApplicationState::willEnterForegroundNotification) {
      if (auto restart = self.scanStartBlock_)
        restart();
    }
  });
}

// Sessions.

bool ZKMDeviceManager::zkm_validateSessionOptions(
    const std::optional<platform::Dictionary>& options) {
  ZKMLogD("[IN] options:%@", options ? platform::Value(*options) : platform::Value());
  if (!options)
    return true;
  namespace K = ZKMSessionOptionKey;
  if (options->get(K::DeleteUserData).boolValue() && !options->contains(K::UserIndex))
    return false;
  if (const platform::Value* userData = options->find(K::UserData))
    if (!userData->isDictionary() || userData->count() == 0)
      return false;
  if (const platform::Value* wait = options->find(K::ConnectionWaitTime))
    if (!(wait->doubleValue() >= 1.0))
      return false;
  return true;
}

void ZKMDeviceManager::startSessionWithDevice(const std::optional<platform::UUID>& identifier,
                                              DataObserverBlock dataObserver,
                                              ConnectionObserverBlock connectionObserver,
                                              CompletionBlock completion,
                                              const std::optional<platform::Dictionary>& options) {
  const char* op =
      "-[ZKMDeviceManager startSessionWithDevice:usingDataObserver:connectionObserver:completion:"
      "options:]";
  ZKMLogI("[IN] identifier:%@ dataObserver:%@ connectionObserver:%@ completion:%@ options:%@",
          identifier, dataObserver, connectionObserver, completion,
          options ? platform::Value(*options) : platform::Value());
  if (!identifier)
    zkmmanager::refuse(op, "identifier cannot be nil");
  if (!completion)
    zkmmanager::refuse(op, "completion cannot be nil");
  if (!zkm_validateSessionOptions(options))
    zkmmanager::refuse(op, "specified options is invalid");
  performOnceStateKnown(
      [id = *identifier, dataObserver = std::move(dataObserver),
       connectionObserver = std::move(connectionObserver), completion = std::move(completion),
       options = options.value_or(platform::Dictionary())](ZKMDeviceManager& self) mutable {
        self.startSessionOnQueue(id, std::move(dataObserver), std::move(connectionObserver),
                                 std::move(completion), std::move(options));
      });
}

void ZKMDeviceManager::startSessionOnQueue(const platform::UUID& identifier,
                                           DataObserverBlock dataObserver,
                                           ConnectionObserverBlock connectionObserver,
                                           CompletionBlock completion,
                                           platform::Dictionary options) {
  auto early = [&completion](ZKMCompletionReason reason) {
    performOnMain([completion, reason] {
      ZKMLogI("[SESSION] completion(%@)", ZKMCompletionReasonDescription(reason));
      completion(reason);
    });
  };
  if (state() != ZKMDeviceManagerState::PoweredOn)
    return early(ZKMCompletionReason::PoweredOff);
  std::shared_ptr<platform::bluetooth::Peripheral> peripheral;
  if (auto it = discoveredDevices_.find(identifier); it != discoveredDevices_.end())
    peripheral = it->second->peripheral();
  if (!peripheral) {
    ZKMLogD("-[CBCentralManager retrievePeripheralsWithIdentifiers:] identifiers:%@",
            "(" + identifier.uuidString() + ")");
    auto known = central_->retrievePeripheralsWithIdentifiers({identifier});
    if (!known.empty())
      peripheral = known.front();
  }
  if (!peripheral)
    return early(ZKMCompletionReason::InvalidDeviceIdentifier);
  if (peripheral->state() != zkmmanager::PeripheralState::Disconnected)
    return early(ZKMCompletionReason::Busy);
  if (sessionInfoDictionary_.count(identifier) != 0)
    return early(ZKMCompletionReason::Busy);

  auto record = makeSessionInfo(identifier, std::move(dataObserver), std::move(connectionObserver),
                                std::move(completion), std::move(options));
  record->device = ZKMDevice::create(peripheral, internalQueue());
  if (const platform::Value* wait = record->options.find(ZKMSessionOptionKey::ConnectionWaitTime)) {
    const uint64_t token = nextTimeoutToken_++;
    std::weak_ptr<ZKMDeviceManager> weakManager = weak_from_this();
    std::weak_ptr<ZKMSessionInfo> weakRecord = record;
    record->connectionTimeoutHandler = [weakManager, weakRecord, token,
                                        peripheral](uint64_t given) {
      auto self = weakManager.lock();
      auto session = weakRecord.lock();
      if (!self || !session || given != token ||
          peripheral->state() != zkmmanager::PeripheralState::Connecting)
        return;
      overrideCompletion(*session, ZKMCompletionReason::ConnectionTimedOut);
      reportConnectionState(*session, ZKMConnectionState::Disconnecting);
      self->cancelConnection(peripheral);
      session->connectionTimeoutHandler = nullptr;
    };
    internalQueue()->asyncAfter(wait->doubleValue(), [weakManager, identifier, token] {
      auto self = weakManager.lock();
      if (!self)
        return;
      auto session = self->sessionInfo(identifier);
      if (session && session->connectionTimeoutHandler) {
        auto handler = session->connectionTimeoutHandler;
        handler(token);
      }
    });
  }
  sessionInfoDictionary_[identifier] = record;
  ZKMLogD("-[CBCentralManager connectPeripheral:options:] peripheral:%@ options:%@", peripheral,
          "(null)");
  central_->connectPeripheral(peripheral);
  reportConnectionState(*record, ZKMConnectionState::Connecting);
}

std::shared_ptr<ZKMSessionInfo> ZKMDeviceManager::makeSessionInfo(
    const platform::UUID& identifier,
    DataObserverBlock dataObserver,
    ConnectionObserverBlock connectionObserver,
    CompletionBlock completion,
    platform::Dictionary options) {
  auto record =
      ZKMSessionInfo::sessionInfoWithDataObserver(nullptr, nullptr, nullptr, std::move(options));
  record->dataObserverBlock = [dataObserver](ZKMDataType type, const platform::Value& data) {
    if (!dataObserver)
      return;
    performOnMain([dataObserver, type, data] {
      ZKMLogI("[SESSION] dataObserver(%@, %@)", ZKMDataTypeDescription(type), data);
      dataObserver(type, data);
    });
  };
  record->connectionObserverBlock = [connectionObserver](ZKMConnectionState state) {
    if (!connectionObserver)
      return;
    performOnMain([connectionObserver, state] {
      ZKMLogI("[SESSION] connectionObserver(%@)", ZKMConnectionStateDescription(state));
      connectionObserver(state);
    });
  };
  std::weak_ptr<ZKMDeviceManager> weakManager = weak_from_this();
  std::weak_ptr<ZKMSessionInfo> weakRecord = record;
  auto called = std::make_shared<bool>(false);
  record->completionBlock = [weakManager, weakRecord, identifier, completion,
                             called](ZKMCompletionReason reason) {
    // One completion per session, whatever path asks for it.
    if (*called)
      return;
    *called = true;
    if (auto self = weakManager.lock()) {
      auto it = self->sessionInfoDictionary_.find(identifier);
      if (it != self->sessionInfoDictionary_.end() && it->second == weakRecord.lock())
        self->sessionInfoDictionary_.erase(it);
    }
    performOnMain([completion, reason] {
      ZKMLogI("[SESSION] completion(%@)", ZKMCompletionReasonDescription(reason));
      completion(reason);
    });
  };
  return record;
}

std::shared_ptr<ZKMSessionInfo> ZKMDeviceManager::sessionInfo(
    const platform::UUID& identifier) const {
  auto it = sessionInfoDictionary_.find(identifier);
  return it == sessionInfoDictionary_.end() ? nullptr : it->second;
}

void ZKMDeviceManager::overrideCompletion(ZKMSessionInfo& record, ZKMCompletionReason reason) {
  record.completionBlock = [previous = record.completionBlock, reason](ZKMCompletionReason) {
    previous(reason);
  };
}

void ZKMDeviceManager::reportConnectionState(const ZKMSessionInfo& record,
                                             ZKMConnectionState state) {
  if (auto observer = record.connectionObserverBlock)
    observer(state);
}

void ZKMDeviceManager::complete(const std::shared_ptr<ZKMSessionInfo>& record,
                                ZKMCompletionReason reason) {
  // The completion removes the record that holds it: call a copy.
  auto completion = record->completionBlock;
  if (completion)
    completion(reason);
}

void ZKMDeviceManager::cancelConnection(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral) {
  ZKMLogD("-[CBCentralManager cancelPeripheralConnection:] peripheral:%@", peripheral);
  central_->cancelPeripheralConnection(peripheral);
}

void ZKMDeviceManager::cancelSessionWithDevice(const platform::UUID& identifier) {
  ZKMLogI("[IN] identifier:%@", identifier);
  performInternally([identifier](ZKMDeviceManager& self) {
    auto record = self.sessionInfo(identifier);
    if (!record) {
      ZKMLogW("invalid identifier");
      return;
    }
    overrideCompletion(*record, ZKMCompletionReason::Canceled);
    reportConnectionState(*record, ZKMConnectionState::Disconnecting);
    self.cancelConnection(record->device->peripheral());
  });
}

void ZKMDeviceManager::deviceDidAbortTransferWithReason(const std::shared_ptr<ZKMDevice>& device,
                                                        ZKMCompletionReason reason) {
  ZKMLogD("[IN] device:%@ reason:%@", device, ZKMCompletionReasonDescription(reason));
  if (device)
    zkm_abortCommunicationForPeripheral(device->peripheral(), reason);
}

void ZKMDeviceManager::zkm_abortCommunicationForPeripheral(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    ZKMCompletionReason reason) {
  ZKMLogD("[IN] peripheral:%@ reason:%@", peripheral, ZKMCompletionReasonDescription(reason));
  if (!peripheral)
    return;
  auto record = sessionInfo(peripheral->identifier());
  if (!record || peripheral->state() != zkmmanager::PeripheralState::Connected)
    return;
  overrideCompletion(*record, reason);
  reportConnectionState(*record, ZKMConnectionState::Disconnecting);
  cancelConnection(peripheral);
}

void ZKMDeviceManager::writeBluetoothStatusToLog() {
  switch (state()) {
    case ZKMDeviceManagerState::PoweredOn:
      ZKMLogV("BluetoothSettings：ON");
      break;
    case ZKMDeviceManagerState::Unauthorized:
      ZKMLogV("BluetoothPermisson：Denied");
      return;
    default:
      ZKMLogV("BluetoothSettings：OFF");
      break;
  }
  if (authorization() == ZKMDeviceManagerAuthorization::AllowedAlways)
    ZKMLogV("BluetoothPermisson：Granted");
}

// Central delegate.

void ZKMDeviceManager::centralManagerDidUpdateState(
    const std::shared_ptr<platform::bluetooth::CentralManager>& central) {
  ZKMLogD("[IN] central:%@", std::static_pointer_cast<platform::Object>(central));
  ZKMDeviceManagerState mapped;
  if (zkm_convertManagerState(central->state(), &mapped))
    state_.store(mapped);
  if (state() == ZKMDeviceManagerState::PoweredOn)
    return;
  if (auto end = scanCompletionBlock_)
    end(ZKMCompletionReason::PoweredOff);
  auto snapshot = sessionInfoDictionary_;
  for (const auto& [identifier, record] : snapshot) {
    reportConnectionState(*record, ZKMConnectionState::Disconnected);
    complete(record, ZKMCompletionReason::PoweredOff);
  }
}

void ZKMDeviceManager::centralManagerDidDiscoverPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>& central,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const platform::Dictionary& advertisementData,
    int64_t RSSI) {
  ZKMLogV("[IN] central:%@ peripheral:%@ advertisementData:%@ RSSI:%@",
          std::static_pointer_cast<platform::Object>(central), peripheral, advertisementData, RSSI);
  std::shared_ptr<ZKMDeviceDiscoveryInfo> info;
  if (auto it = discoveredDevices_.find(peripheral->identifier()); it != discoveredDevices_.end()) {
    info = it->second;
    info->updateWithRawAdvertisementData(advertisementData, RSSI);
  } else {
    info = ZKMDeviceDiscoveryInfo::create(peripheral, advertisementData, RSSI);
    if (!info)
      return;
    discoveredDevices_[peripheral->identifier()] = info;
  }
  auto deviceInfo = info->deviceInfo();
  if (!deviceInfo.empty() && scanObserverBlock_) {
    auto observe = scanObserverBlock_;
    observe(deviceInfo);
  }
}

void ZKMDeviceManager::centralManagerDidConnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral) {
  const platform::UUID identifier = peripheral->identifier();
  auto record = sessionInfo(identifier);
  if (!record)
    return;
  std::optional<std::string> localName;
  if (auto it = discoveredDevices_.find(identifier); it != discoveredDevices_.end())
    localName = zkmmanager::localNameOf(it->second);
  if (!localName)
    if (auto source = dataSource())
      localName = source->deviceManagerLocalNameForDevice(shared_from_this(), identifier);
  ZKMLogI("Connected with %@ (%@)", identifier, localName ? localName : peripheral->name());
  reportConnectionState(*record, ZKMConnectionState::Connected);
  record->device->setDelegate(std::static_pointer_cast<ZKMDeviceDelegate>(shared_from_this()));
  record->device->startTransferWithDataObserverBlock(record->dataObserverBlock, record->options);
}

void ZKMDeviceManager::centralManagerDidFailToConnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<platform::Error>& error) {
  auto record = sessionInfo(peripheral->identifier());
  if (!record)
    return;
  if (error)
    ZKMLogE("error:%@", error);
  reportConnectionState(*record, ZKMConnectionState::Disconnected);
  complete(record, ZKMCompletionReason::FailedToConnect);
}

void ZKMDeviceManager::centralManagerDidDisconnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<platform::Error>& error) {
  auto record = sessionInfo(peripheral->identifier());
  if (!record)
    return;
  if (error)
    ZKMLogW("error:%@", error);
  if (auto records = record->device->measurementRecords())
    if (auto observe = record->dataObserverBlock)
      observe(ZKMDataType::MeasurementRecords, platform::Value(*records));
  reportConnectionState(*record, ZKMConnectionState::Disconnected);
  complete(record, ZKMCompletionReason::Disconnected);
}

}  // namespace vantaline::sdk
