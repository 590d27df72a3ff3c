/*
 * Puts a process-wide front on BLEManager for scanning, adapter state and class parameters. Each
 * scan listener is wrapped in an adapter that BLEManager calls; the adapter builds the device
 * object, drops unwanted advertisements, adds the parsed manufacturer data and queues the call to
 * the listener. Scans started by serial number insert one more block, which looks up the current
 * listener for that number when a result arrives. Where both locks are needed, serialLock_ is
 * taken before listenerLock_, and new code has to keep that order.
 */
#include "access/ZKMBleManager.h"

#include "access/ZKMBleDevice.h"
#include "api/ErrorInfo.h"
#include "ble/BLEAdvertiseDataKeys.h"
#include "ble/BLEDevice.h"
#include "ble/BLEManager.h"
#include "ble/BLEManagerCallbacks.h"
#include "ble/BLEOnScanListener.h"
#include "ble/BLEServiceUuids.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
constexpr const char* kZKMBleManagerTag = "ZKMBleManager";
constexpr int64_t ERROR_NO_LISTENER = 0x100000008;
constexpr int64_t STATE_DISCONNECTING = 4;

// The slot is allocated once and never deleted, so it stays usable while other static objects are
// destroyed at exit. The registered reset only empties it, and the next getInstance() then builds
// a new manager.
std::shared_ptr<ZKMBleManager>& instanceSlot() {
  static auto* slot = [] {
    auto* s = new std::shared_ptr<ZKMBleManager>();
    platform::testing::registerReset("velmo.ZKMBleManager", [s] { s->reset(); });
    return s;
  }();
  return *slot;
}
std::mutex& instanceLock() {
  static auto* m = new std::mutex();
  return *m;
}

// An unset parameter means the defaults have not been loaded yet, which is different from a loaded
// but empty dictionary.
struct ClassTable {
  std::recursive_mutex lock;
  std::optional<platform::Dictionary> parameter;
};

ClassTable& classTable() {
  static auto* t = [] {
    auto* made = new ClassTable();
    platform::testing::registerReset("velmo.ZKMBleManager.parameter", [made] {
      std::lock_guard lock(made->lock);
      made->parameter.reset();
    });
    return made;
  }();
  return *t;
}

// Call with the class lock held.
platform::Dictionary& classParameter(ClassTable& t) {
  // Loading on first use lets setParameter and getParameter work before getInstance() has been
  // called.
  if (!t.parameter)
    t.parameter = ZKMBleManager::getDefaultParameter();
  return *t.parameter;
}

// No filter stays std::nullopt and does not become an empty array; one dictionary becomes an array
// of one element.
std::optional<platform::Array> singleFilter(const std::optional<platform::Dictionary>& filter) {
  if (!filter)
    return std::nullopt;
  return platform::Array{platform::Value(*filter)};
}

// Forwards state changes to the manager. The manager owns this adapter through
// bluetoothStateAdapter_, so the pointer back must be weak or the two would keep each other alive.
class BluetoothStateAdapter : public BLEOnBluetoothStateChangeCallback {
 public:
  explicit BluetoothStateAdapter(std::weak_ptr<ZKMBleManager> owner) : owner_(std::move(owner)) {}
  void onBluetoothStateChange(int64_t state) override {
    if (auto owner = owner_.lock())
      owner->onBluetoothStateChange(static_cast<uint64_t>(state));
  }

 private:
  std::weak_ptr<ZKMBleManager> owner_;
};
}  // namespace

void ZKMBleManager::setParameter(const std::optional<platform::Dictionary>& parameter) {
  ClassTable& t = classTable();
  std::lock_guard lock(t.lock);
  // BLEManager receives the whole argument, including null and keys this class does not know. A
  // null argument leaves the table here unchanged.
  BLEManager::setParameter(parameter);
  if (!parameter)
    return;
  platform::Dictionary& table = classParameter(t);
  for (const auto& [key, value] : *parameter) {
    // Only keys already in the table are overwritten. The set of keys is decided by
    // getDefaultParameter(), never by a caller.
    if (table.contains(key))
      table.set(key, value);
  }
}

platform::Dictionary ZKMBleManager::getParameter(
    const std::optional<std::vector<std::string>>& keys) {
  ClassTable& t = classTable();
  std::lock_guard lock(t.lock);
  platform::Dictionary result = BLEManager::getParameter(keys);
  const platform::Dictionary& table = classParameter(t);
  if (!keys) {
    result.merge(table);
  } else {
    for (const auto& key : *keys) {
      // For a requested key this table has, its value replaces the one from BLEManager; for other
      // keys BLEManager's answer stands.
      if (const platform::Value* v = table.find(key))
        result.set(key, *v);
    }
  }
  return result;
}

platform::Dictionary ZKMBleManager::getDefaultParameter() {
  return platform::Dictionary();
}

void ZKMBleManager::setOnBluetoothStateChangeCallback(
    const std::shared_ptr<ZKMOnBluetoothStateChangeCallback>& callback) {
  std::shared_ptr<BLEOnBluetoothStateChangeCallback> adapter;
  {
    std::lock_guard lock(mOnBluetoothStateChangeCallbackLock);
    // Held weakly, so the caller must keep its callback object alive. Passing null silences the
    // reports, while the adapter stays registered with BLEManager.
    mOnBluetoothStateChangeCallback = callback;
    // Made on first use because weak_from_this() is still empty while the constructor runs.
    if (!bluetoothStateAdapter_)
      bluetoothStateAdapter_ = std::make_shared<BluetoothStateAdapter>(weak_from_this());
    adapter = bluetoothStateAdapter_;
  }
  // Called after the lock is released, since onBluetoothStateChange takes the same lock.
  BLEManager::getInstance()->setOnBluetoothStateChangeCallback(adapter);
}

void ZKMBleManager::onBluetoothStateChange(uint64_t state) {
  // Held while the receiver runs, so a thread that wants to replace the callback waits until the
  // receiver has returned.
  std::lock_guard lock(mOnBluetoothStateChangeCallbackLock);
  auto receiver = mOnBluetoothStateChangeCallback.lock();
  if (!receiver || !receiver->respondsToOnBluetoothStateChange())
    return;
  ZKMDebugLog::i(kZKMBleManagerTag, "onBluetoothStateChange", 3,
                 {"callback.onBluetoothStateChange", platform::Value(state)});
  receiver->onBluetoothStateChange(state);
}

std::shared_ptr<ErrorInfo> ZKMBleManager::startScanWithMsdFilter(
    const std::optional<std::vector<std::string>>& uuids,
    const std::optional<std::vector<std::string>>& localNames,
    const std::optional<platform::Dictionary>& msdFilter,
    int64_t scanTimeOut,
    const ScanListener& scanListener) {
  return startScan(uuids, localNames, singleFilter(msdFilter), scanTimeOut, scanListener);
}

std::shared_ptr<ErrorInfo> ZKMBleManager::startScanForSerialWithMsdFilter(
    int64_t& serial,
    const std::optional<std::vector<std::string>>& uuids,
    const std::optional<std::vector<std::string>>& localNames,
    const std::optional<platform::Dictionary>& msdFilter,
    int64_t scanTimeOut,
    const ScanListener& scanListener) {
  return startScanForSerial(serial, uuids, localNames, singleFilter(msdFilter), scanTimeOut,
                            scanListener);
}

std::shared_ptr<ZKMBleManager> ZKMBleManager::getInstance() {
  // Held through the whole set-up, so a second thread cannot create another manager or see one
  // whose scan filter is not installed yet.
  std::lock_guard lock(instanceLock());
  auto& slot = instanceSlot();
  if (!slot) {
    slot = std::make_shared<ZKMBleManager>();
    {
      ClassTable& t = classTable();
      std::lock_guard tableLock(t.lock);
      // Creating the manager puts the table back to the defaults, replacing values that
      // setParameter stored earlier.
      t.parameter = getDefaultParameter();
    }
    ZKMDebugLog::i(kZKMBleManagerTag, "getInstance", 3, {"Use B2C scan service filter"});
    // Installed only on creation. A filter set later through setScanFilterWithServiceUUIDs is not
    // undone by further getInstance() calls.
    BLEManager::getInstance()->setScanFilterWithServiceUUIDs(
        {BLEServiceUuids::VELMO_JORVEL_LINK(), BLEServiceUuids::VELMO_JORVEL_LINK_SHORT(),
         BLEServiceUuids::GLUCOSE(), BLEServiceUuids::BLOOD_PRESSURE(),
         BLEServiceUuids::WEIGHT_SCALE(), BLEServiceUuids::HEALTH_THERMOMETER(),
         BLEServiceUuids::VELMO_CUSTOM_PULSE_OXIMETER()});
  }
  return slot;
}

ZKMBleManager::ZKMBleManager()
    : mSerialQueueForListener(platform::DispatchQueue::create("ZKMBleManagerHandler")) {}

void ZKMBleManager::setScanFilterWithServiceUUIDs(const std::vector<std::string>& uuids) {
  BLEManager::getInstance()->setScanFilterWithServiceUUIDs(uuids);
}

int64_t ZKMBleManager::getBluetoothState() {
  return BLEManager::getInstance()->getBluetoothState();
}

std::shared_ptr<ZKMDevice> ZKMBleManager::retrieveWithIdentifer(const std::string& identifier) {
  return getZkmBleDevice(identifier);
}

std::shared_ptr<ZKMDevice> ZKMBleManager::getZkmBleDevice(const std::string& identifier) {
  if (auto bleDevice = BLEManager::getInstance()->retrieve(identifier))
    return ZKMBleDevice::createZKMBleDevice(bleDevice);
  ZKMDebugLog::w(kZKMBleManagerTag, "getZkmBleDevice", 3, {"not found the device :", identifier});
  return nullptr;
}

std::shared_ptr<ErrorInfo> ZKMBleManager::startScan(
    const std::optional<std::vector<std::string>>& uuids,
    const std::optional<std::vector<std::string>>& localNames,
    int64_t scanTimeOut,
    const ScanListener& scanListener) {
  return startScan(uuids, localNames, std::nullopt, scanTimeOut, scanListener);
}

std::shared_ptr<ErrorInfo> ZKMBleManager::startScan(
    const std::optional<std::vector<std::string>>& uuids,
    const std::optional<std::vector<std::string>>& localNames,
    const std::optional<platform::Array>& msdFilters,
    int64_t scanTimeOut,
    const ScanListener& scanListener) {
  // Checked first because the adapter dereferences the listener without a test of its own.
  if (!scanListener) {
    ZKMDebugLog::e(kZKMBleManagerTag, "startScan", 3, {"scanListener is null"});
    return ErrorInfo::make(ERROR_NO_LISTENER);
  }
  // A listener already in the map keeps its adapter, and with it the filters captured when that
  // adapter was made.
  auto adapter = getBleOnScanListener(scanListener);
  if (!adapter) {
    std::optional<platform::Array> filters;
    // Null entries are left out: {null, A} becomes {A}. An array holding only nulls becomes an
    // empty array, not std::nullopt.
    if (msdFilters) {
      filters.emplace();
      for (const auto& f : *msdFilters) {
        if (!f.isNull())
          filters->push_back(f);  // values are immutable: this is a copy
      }
    }
    adapter = makeAdapter(scanListener, std::move(filters));
  }
  auto result = BLEManager::getInstance()->startScan(uuids, localNames, scanTimeOut, adapter);
  // Recorded only once the scan was accepted. Removing first keeps one entry per listener, and
  // holding the lock over both steps hides the gap between them. removeOnScanListener locks again,
  // so listenerLock_ has to be recursive.
  if (result && result->isSuccess()) {
    std::lock_guard lock(listenerLock_);
    removeOnScanListener(scanListener);
    mListenerMap.emplace_back(scanListener, adapter);
  }
  return result;
}

std::shared_ptr<BLEOnScanListener> ZKMBleManager::makeAdapter(
    const ScanListener& listener,
    std::optional<platform::Array> filters) {
  // The manager holds the adapter in mListenerMap, so a strong pointer captured here would form a
  // cycle and keep both alive.
  std::weak_ptr<ZKMBleManager> weak = weak_from_this();
  return BLEOnScanListener::create(
      [weak, listener, filters](const std::shared_ptr<BLEDevice>& bleDevice,
                                const platform::Value& rssi, const platform::Value& advertisement,
                                const std::shared_ptr<ErrorInfo>& errorInfo) {
        auto self = weak.lock();
        if (!self)
          return;
        // The object is made before the list is locked: a new one waits 1 s, and starts and stops
        // from other threads must not wait behind it.
        auto device = ZKMBleDevice::createZKMBleDevice(bleDevice);
        std::lock_guard lock(self->listenerLock_);
        // A result that is not a success ends the listener's registration. The listener still
        // hears of it, because the lambda holds its own reference, and by then a new start with
        // the same listener gets a fresh adapter.
        if (errorInfo && !errorInfo->isSuccess())
          self->removeOnScanListener(listener);
        // A result without a device skips both checks and goes straight to the listener, so errors
        // are not filtered out.
        if (device) {
          if (device->getDeviceState() == STATE_DISCONNECTING) {
            ZKMDebugLog::d(kZKMBleManagerTag, "onScan", 3,
                           {"ignore advertise of ", device->getDeviceAddress()});
            return;
          }
          if (!checkMSDWithFilters(filters, advertisement))
            return;
        }
        // Stays null when the advertisement is not a dictionary. Otherwise the parsed manufacturer
        // data goes into a copy, since the advertisement itself is passed as const.
        platform::Value record;
        if (const platform::Dictionary* summary = advertisement.asDictionary()) {
          platform::Dictionary copy = *summary;
          copy.set(BLEAdvertiseDataKeys::ADVERTISE_MSD_PARSE(),
                   parseManufacturerSpecificData(advertisement));
          record = copy;
        }
        // Everything is captured by value and the call is queued, so the listener does not run
        // under listenerLock_ and may start or stop scans itself.
        self->mSerialQueueForListener->async([listener, device, rssi, record, errorInfo] {
          (*listener)(device, rssi, record, errorInfo);
        });
      });
}

void ZKMBleManager::stopScan(const ScanListener& scanListener) {
  if (!scanListener) {
    BLEManager::getInstance()->stopScan(nullptr);
    return;
  }
  std::lock_guard lock(listenerLock_);
  // The map entry is not removed here; the adapter does that when a result that is not a success
  // reaches it.
  auto adapter = getBleOnScanListener(scanListener);
  if (!adapter) {
    ZKMDebugLog::w(kZKMBleManagerTag, "stopScan", 3, {"scan is not running."});
    // The queue is captured in place of the manager, so the answer can still be delivered if the
    // manager is gone.
    auto queue = mSerialQueueForListener;
    // A temporary adapter that is not entered in the map. It gives BLEManager something to answer
    // to, and passes the answer on with a null device.
    adapter = BLEOnScanListener::create(
        [queue, scanListener](const std::shared_ptr<BLEDevice>&, const platform::Value& rssi,
                              const platform::Value& record,
                              const std::shared_ptr<ErrorInfo>& errorInfo) {
          queue->async([scanListener, rssi, record, errorInfo] {
            (*scanListener)(nullptr, rssi, record, errorInfo);
          });
        });
  }
  BLEManager::getInstance()->stopScan(adapter);
}

// The serial is both input and output. A number in use keeps its value and has its listener
// replaced; any other is overwritten with the next counter value. With the counter at 4, an
// unknown 0 comes back as 5 under the key "5", and calling again with 5 reuses that entry. A
// failed start sets it to -1.
std::shared_ptr<ErrorInfo> ZKMBleManager::startScanForSerial(
    int64_t& serial,
    const std::optional<std::vector<std::string>>& uuids,
    const std::optional<std::vector<std::string>>& localNames,
    const std::optional<platform::Array>& msdFilters,
    int64_t scanTimeOut,
    const ScanListener& scanListener) {
  if (!scanListener) {
    ZKMDebugLog::e(kZKMBleManagerTag, "startScanForSerial", 3, {"scanListener is null"});
    serial = -1;
    return ErrorInfo::make(ERROR_NO_LISTENER);
  }
  std::lock_guard lock(serialLock_);
  std::string key = std::to_string(serial);
  ScanListener wrapper;
  if (auto it = zkmListenersOfSerial.find(key); it != zkmListenersOfSerial.end()) {
    // The same wrapper must be passed again, since startScan finds the existing adapter by
    // comparing listener pointers.
    wrapper = it->second.first;
  } else {
    serial = static_cast<int64_t>(++zkmListenersOfSerialSN);
    key = std::to_string(serial);
    std::weak_ptr<ZKMBleManager> weak = weak_from_this();
    // The wrapper captures the key and not the listener, so a listener replaced under the same
    // serial receives the results from then on.
    wrapper = std::make_shared<ScanBlock>(
        [weak, key](const std::shared_ptr<ZKMDevice>& device, const platform::Value& rssi,
                    const platform::Value& record, const std::shared_ptr<ErrorInfo>& errorInfo) {
          auto self = weak.lock();
          if (!self)
            return;
          ScanListener target;
          {
            std::lock_guard lock(self->serialLock_);
            auto it = self->zkmListenersOfSerial.find(key);
            if (it != self->zkmListenersOfSerial.end()) {
              // Copied before the entry may be erased, so the result that ends the registration
              // still reaches its listener. The call itself is made after serialLock_ is released.
              target = it->second.second;
              if (errorInfo &&
                  (errorInfo->errorCode() == 0x200000002 || errorInfo->errorCode() == 0x200000011))
                self->zkmListenersOfSerial.erase(it);
            }
          }
          if (target)
            (*target)(device, rssi, record, errorInfo);
        });
  }
  // Stored before the scan starts, so that an early result finds its target. The wrapper needs
  // serialLock_ for its lookup and therefore waits until this method has returned.
  zkmListenersOfSerial[key] = {wrapper, scanListener};
  auto result = startScan(uuids, localNames, msdFilters, scanTimeOut, wrapper);
  if (!result || !result->isSuccess()) {
    zkmListenersOfSerial.erase(key);
    serial = -1;
  }
  return result;
}

void ZKMBleManager::stopScanForSerial(int64_t serial) {
  std::lock_guard lock(serialLock_);
  // A known serial stops its own scan. An unknown one does nothing if positive, such as 7, while 0
  // or -1 is passed on as a stop without a listener.
  if (auto it = zkmListenersOfSerial.find(std::to_string(serial));
      it != zkmListenersOfSerial.end()) {
    stopScan(it->second.first);
  } else if (serial <= 0) {
    stopScan(nullptr);
  }
}

std::shared_ptr<BLEOnScanListener> ZKMBleManager::getBleOnScanListener(
    const ScanListener& listener) {
  // stopScan calls this with listenerLock_ already held, another reason the lock must be
  // recursive.
  std::lock_guard lock(listenerLock_);
  for (const auto& [l, adapter] : mListenerMap) {
    // Compares the pointers, not the functions: two blocks wrapping the same function are two
    // listeners.
    if (l == listener)
      return adapter;
  }
  return nullptr;
}

void ZKMBleManager::removeOnScanListener(const ScanListener& listener) {
  std::lock_guard lock(listenerLock_);
  // Removing a listener that has no entry changes nothing, so callers need not check first.
  std::erase_if(mListenerMap, [&](const auto& entry) { return entry.first == listener; });
}

}  // namespace velmo
