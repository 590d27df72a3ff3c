#include "devices/connectivity/ConnectivityManager.h"

#include "base/MissingService.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/DeviceDefinitionFileManager.h"
#include "logging/LogManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/VitalDataManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace connectivitycore {

struct SharedState {
  std::mutex mutex;
  std::shared_ptr<ConnectivityManager> instance;
  // Instances replaced by a test reset stay alive: the library or a caller may still hold them.
  std::vector<std::shared_ptr<ConnectivityManager>> retired;
  std::shared_ptr<ConnectivityServices> services;
};

SharedState& sharedState() {
  static SharedState* state = [] {
    auto* made = new SharedState();
    platform::testing::registerReset("vantaline.ConnectivityManager", [made] {
      std::lock_guard lock(made->mutex);
      if (made->instance)
        made->retired.push_back(std::move(made->instance));
      made->instance.reset();
      made->services.reset();
    });
    return made;
  }();
  return *state;
}

}  // namespace connectivitycore

const char* connectionModeName(ConnectionMode mode) {
  switch (mode) {
    case ConnectionMode::pair:
      return "pair";
    case ConnectionMode::transfer:
      return "transfer";
    case ConnectionMode::unknown:
      return "unknown";
    case ConnectionMode::repair:
      return "repair";
  }
  return "unknown";
}

ConnectivityManager& ConnectivityManager::shared() {
  return *sharedInstance();
}

std::shared_ptr<ConnectivityManager> ConnectivityManager::sharedInstance() {
  auto& state = connectivitycore::sharedState();
  std::shared_ptr<ConnectivityManager> instance;
  {
    std::lock_guard lock(state.mutex);
    if (state.instance)
      return state.instance;
    instance = std::shared_ptr<ConnectivityManager>(new ConnectivityManager());
    state.instance = instance;
  }
  instance->setUp();
  return instance;
}

std::shared_ptr<ConnectivityManager> ConnectivityManager::existingInstance() {
  auto& state = connectivitycore::sharedState();
  std::lock_guard lock(state.mutex);
  return state.instance;
}

std::shared_ptr<ConnectivityManager> ConnectivityManager::create() {
  auto instance = std::shared_ptr<ConnectivityManager>(new ConnectivityManager());
  instance->setUp();
  return instance;
}

void ConnectivityManager::setServices(std::shared_ptr<ConnectivityServices> services) {
  auto& state = connectivitycore::sharedState();
  std::lock_guard lock(state.mutex);
  state.services = std::move(services);
}

std::shared_ptr<ConnectivityServices> ConnectivityManager::services() {
  auto& state = connectivitycore::sharedState();
  std::lock_guard lock(state.mutex);
  return requireService(state.services, "ConnectivityServices");
}

ConnectivityManager::ConnectivityManager()
    : concurrentDevicePairQueue(
          platform::DispatchQueue::createConcurrent(platform::Bundle::main().bundleIdentifier())) {}

void ConnectivityManager::setUp() {
  modifyBPDataForPPW = services()->ppwConsentRequired();
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  bgTask_ = platform::ApplicationState::shared().beginBackgroundTask("ConnectivityManager", [weak] {
    LogManager::addLog("", "app moving to suspended state");
    if (auto self = weak.lock()) {
      if (self->bgTask_ && *self->bgTask_ != platform::ApplicationState::invalidBackgroundTask)
        platform::ApplicationState::shared().endBackgroundTask(*self->bgTask_);
      self->bgTask_ = platform::ApplicationState::invalidBackgroundTask;
    }
  });
  onMain([](ConnectivityManager& self) { self.observeSignIn(); });
  platform::NotificationCenter::defaultCenter().addObserver(
      this, platform::ApplicationState::willEnterForegroundNotification, platform::Value(),
      platform::DispatchQueue::main(), [weak](const platform::Notification& notification) {
        if (auto self = weak.lock())
          self->syncWithNotification(notification);
      });
}

ConnectivityManager::~ConnectivityManager() {
  endBackgroundTask();
}

bool ConnectivityManager::isSharedInstance() const {
  auto& state = connectivitycore::sharedState();
  std::lock_guard lock(state.mutex);
  return state.instance.get() == this;
}

void ConnectivityManager::onMain(std::function<void(ConnectivityManager&)> work) {
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak, work = std::move(work)] {
    if (auto self = weak.lock())
      work(*self);
  });
}

void ConnectivityManager::onPairQueue(std::function<void(ConnectivityManager&)> work) {
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  concurrentDevicePairQueue->asyncBarrier([weak, work = std::move(work)] {
    if (auto self = weak.lock())
      work(*self);
  });
}

void ConnectivityManager::completeConnect(const platform::Dictionary& settings,
                                          std::optional<std::string> serialID,
                                          ErrorInfoPtr error) {
  if (onConnectCompletion) {
    ConnectCompletion completion = *onConnectCompletion;
    completion(settings, std::move(serialID), std::move(error));
  }
}

void ConnectivityManager::setIsSyncingStatus(bool value) {
  isSyncingStatus_ = value;
  platform::NotificationCenter::defaultCenter().post(value ? "startTransferAnimation"
                                                           : "stopTransferAnimation");
}

DeviceDefinitionFileManager& ConnectivityManager::deviceDefinitionFileManager() {
  std::lock_guard lock(lazyMutex_);
  if (!deviceDefinitionFileManager_)
    deviceDefinitionFileManager_ = std::make_unique<DeviceDefinitionFileManager>();
  return *deviceDefinitionFileManager_;
}

VitalDataParser& ConnectivityManager::vitalDataParser() {
  std::lock_guard lock(lazyMutex_);
  if (!parser_)
    parser_ = std::make_unique<VitalDataParser>();
  return *parser_;
}

void ConnectivityManager::endBackgroundTask() {
  if (bgTask_ && *bgTask_ != platform::ApplicationState::invalidBackgroundTask) {
    platform::ApplicationState::shared().endBackgroundTask(*bgTask_);
    bgTask_ = platform::ApplicationState::invalidBackgroundTask;
  }
  if (observer_) {
    platform::UserDefaults::standard()->removeObserver(*observer_);
    observer_.reset();
  }
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, platform::ApplicationState::willEnterForegroundNotification);
  if (connectivityWorkItem_)
    connectivityWorkItem_->cancel();
}

void ConnectivityManager::observeSignIn() {
  auto defaults = platform::UserDefaults::standard();
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  auto stopWhenSignedOut = [weak](const platform::Value& value) {
    if (!value.isAbsent())
      return;
    ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
    // The devices still waiting in the transfer queue are the signed-out user's: none of them is
    // read for whoever signs in next.
    if (auto self = weak.lock())
      self->pendingTransfers_.clear();
  };
  observer_ = defaults->addObserver(
      "isUserLoggedIn",
      [stopWhenSignedOut](const platform::Value&, const platform::Value& newValue) {
        stopWhenSignedOut(newValue);
      });
  stopWhenSignedOut(defaults->objectForKey("isUserLoggedIn"));
}

void ConnectivityManager::migrateCommunicationLibrary(
    const std::optional<ConnectedDevice>& device) {
  auto defaults = platform::UserDefaults::standard();
  const platform::Value status = defaults->objectForKey("libraryMigrationStatus");
  const bool migrated = status.isBool() && status.boolValue();
  if (!migrated || device) {
    LogManager::addLog("", "Initialize with new Communication Library");
    auto lists = ConnectedDeviceManager::shared().libraryMigrationLists(device);
    auto from = std::make_shared<velmo::From7>(lists.deviceUIDs, lists.bleUUIDs, lists.profiles,
                                               lists.localNames, lists.iBeacons);
    velmo::MBRTMigration::exec(from);
    defaults->setBool(true, "libraryMigrationStatus");
  }
  ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
  platform::DispatchQueue::main()->asyncAfter(3.0, [] {
    ConnectedDeviceManager::shared().autoSyncRestartIfNeeded = true;
    services()->startAutoDataTransfer();
  });
}

void ConnectivityManager::updateConnectivityMode(ConnectionMode mode, bool stopSyncTimer) {
  connectivityMode = mode;
  if (mode != ConnectionMode::unknown || !stopSyncTimer)
    return;
  if (syncTimer && syncTimer->isValid())
    syncTimer->invalidate();
  syncTimer.reset();
  scheduleAutomaticTransfer(false);
}

void ConnectivityManager::resetConnectionState() {
  setIsSyncingStatus(false);
  isManualSync = false;
  isAutoConnect = false;
  connectedMBRTDeviceInfo.reset();
  connectedMBRTDevice.reset();
  currentConnectedDevice = ConnectedDevice();
  connectedMBRTDeviceSerialID = "";
  connectedDeviceResume = "";
  connectedMBRTDeviceSelectedUser = 1;
}

void ConnectivityManager::stopSyncing(const std::optional<platform::Error>& error) {
  shared().setIsSyncingStatus(false);
  if (error)
    if (auto delegate = transferDelegate.lock())
      delegate->onTransferFailureWith(transferDataType, *error);
}

bool ConnectivityManager::onlyActivityDataTransferred() const {
  if (transferredDataCategories.empty())
    return false;
  for (const auto& key : transferredDataCategories)
    if (key != VELMOVitalDataActivityKey)
      return false;
  return true;
}

void ConnectivityManager::cancelConnection() {
  if (!connectedMBRTDevice)
    return;
  const int64_t state = connectedMBRTDevice->getDeviceState();
  if (state == velmo::MBRTConnectionState::CONNECTING ||
      state == velmo::MBRTConnectionState::CONNECT) {
    connectivityProgressState = ConnectivityProgressState::unknown;
    connectedMBRTDevice->connectCancel();
  }
}

bool ConnectivityManager::hasBluetoothPermission() const {
  return velmo::MBRTManager::getBluetoothState() != velmo::MBRTBluetoothState::UNAUTHORIZED;
}

// --- Manager callbacks ---

void ConnectivityManager::onStart(const platform::Dictionary& /*info*/) {
  LogManager::addLog("", "MBRTManager initialized");
}

void ConnectivityManager::onBluetoothStateChange(int64_t state) {
  handleBluetoothState(state);
}

void ConnectivityManager::handleBluetoothState(int64_t state) {
  std::string text;
  switch (state) {
    case velmo::MBRTBluetoothState::OFF:
      ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
      text = "Bluetooth is Off";
      break;
    case velmo::MBRTBluetoothState::UNAUTHORIZED:
      ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
      text = "Bluetooth is unauthorized";
      break;
    case velmo::MBRTBluetoothState::ON:
      if (ConnectedDeviceManager::shared().autoSyncRestartIfNeeded)
        platform::DispatchQueue::main()->asyncAfter(2.0,
                                                    [] { services()->startAutoDataTransfer(); });
      text = "Bluetooth is On";
      break;
    default:
      text = "Bluetooth is unknown";
      break;
  }
  LogManager::addLog("", "Bluetooth state changed: " + text);
}

void ConnectivityManager::onMonitoringDeviceStatusChange(const std::string& /*deviceUID*/,
                                                         const platform::Dictionary& /*status*/) {
  LogManager::addLog("", "Monitoring status changed");
}

// --- Monitoring ---

std::vector<std::string> ConnectivityManager::getMonitoringList() {
  std::vector<std::string> list = velmo::MBRTManager::getMonitoringList();
  platform::Array described;
  for (const auto& serial : list)
    described.push_back(platform::Value(serial));
  LogManager::addLog("", "getMonitoringList Start monitoringList:" +
                             platform::Value(std::move(described)).description());
  return list;
}

bool ConnectivityManager::startMonitoring(const std::string& serialID) {
  LogManager::addLog("", "startMonitroing Start serialId: " + serialID);
  if (serialID.empty())
    return false;
  const bool result = velmo::MBRTManager::startMonitoring(serialID);
  if (!result)
    LogManager::addLog("", "startMonitoring is failed.");
  LogManager::addLog("", std::string("startMonitroing End result: ") + (result ? "true" : "false"));
  return result;
}

void ConnectivityManager::stopMonitoring(const std::string& serialID) {
  LogManager::addLog("", "stopMonitroing Start serialId: " + serialID);
  velmo::MBRTManager::stopMonitoring(serialID);
}

}  // namespace vantaline
