/*
 * Translates requests addressed by service and characteristic UUID into device session calls, and
 * the session's results back into per-characteristic callbacks. A request finds the
 * characteristic, stores its callback under a text key and then calls the session. The session
 * answers through the listener object, which reduces the result to a key, a success flag and
 * possibly bytes, and posts that to the serial queue. There a deliver method takes the callback
 * from its table and runs it. The tables are the state shared between requesting threads and the
 * queue, so each has its own lock.
 */
#include "access/ZKMBleGatt.h"

#include <utility>

#include "api/ErrorInfo.h"
#include "ble/BLEService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "tracking/BLEErrorInfo.h"
#include "util/QMVGCDHelper.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
constexpr const char* kQueueLabel = "ZKM_GATT_CALLBACK";

bool succeeded(const std::shared_ptr<ErrorInfo>& errorInfo) {
  // A missing ErrorInfo counts as failure, so a request the session answers with null returns
  // false.
  return errorInfo && errorInfo->isSuccess();
}
}  // namespace

// ---- callback tables ----

void ZKMBleGatt::CallbackTable::put(const std::string& key, ZKMBleGattCallback callback) {
  std::lock_guard lock(mutex);
  callbacks[key] = std::move(callback);
}

void ZKMBleGatt::CallbackTable::remove(const std::string& key) {
  std::lock_guard lock(mutex);
  callbacks.erase(key);
}

bool ZKMBleGatt::CallbackTable::contains(const std::string& key) const {
  std::lock_guard lock(mutex);
  return callbacks.count(key) != 0;
}

// Returns an empty function when the key has no entry, so callers can test the result directly.
// With keep the entry is copied and stays for later values. Without it, lookup and erase happen
// under one lock, so two results can never obtain the same one-shot callback.
ZKMBleGattCallback ZKMBleGatt::CallbackTable::take(const std::string& key, bool keep) {
  std::lock_guard lock(mutex);
  auto it = callbacks.find(key);
  if (it == callbacks.end())
    return {};
  if (keep)
    return it->second;
  // Moved out before the erase, which destroys the map node and makes the iterator invalid.
  auto callback = std::move(it->second);
  callbacks.erase(it);
  return callback;
}

// ---- the session listener ----

BLEOnGattCommunicationCallbackImplimentation::BLEOnGattCommunicationCallbackImplimentation(
    std::weak_ptr<ZKMBleGatt> bleGatt)
    : mBleGatt_(std::move(bleGatt)) {}

void BLEOnGattCommunicationCallbackImplimentation::onCharacteristicChanged(
    const std::shared_ptr<BLECharacteristic>& characteristic,
    const platform::Value& readData,
    const std::shared_ptr<ErrorInfo>& errorInfo) {
  auto gatt = mBleGatt();
  if (!gatt || !characteristic)
    return;
  // The queued work holds only a weak pointer, so pending results do not keep the ZKMBleGatt
  // alive; a result whose owner is gone by then is dropped. The key and the flag are computed now,
  // so the work needs neither the characteristic nor the ErrorInfo later.
  std::weak_ptr<ZKMBleGatt> weak = gatt;
  // The bytes travel shared with the session's value.
  gatt->postHandler(
      [weak, key = ZKMBleGatt::keyOf(*characteristic), readData, success = succeeded(errorInfo)] {
        // Stands in when the value holds no bytes. Change and read callbacks thus receive an empty
        // Data in that case, whereas write and switch callbacks receive std::nullopt.
        static const platform::Data none;
        const platform::Data* bytes = readData.asData();
        if (auto g = weak.lock())
          g->deliverChanged(key, bytes ? *bytes : none, success);
      });
}

void BLEOnGattCommunicationCallbackImplimentation::onCharacteristicWrite(
    const std::shared_ptr<BLECharacteristic>& characteristic,
    const std::shared_ptr<ErrorInfo>& errorInfo) {
  auto gatt = mBleGatt();
  if (!gatt || !characteristic)
    return;
  std::weak_ptr<ZKMBleGatt> weak = gatt;
  gatt->postHandler(
      [weak, key = ZKMBleGatt::keyOf(*characteristic), success = succeeded(errorInfo)] {
        if (auto g = weak.lock())
          g->deliverWrite(key, success);
      });
}

void BLEOnGattCommunicationCallbackImplimentation::onNotificationSet(
    const std::shared_ptr<BLECharacteristic>& characteristic,
    const std::shared_ptr<ErrorInfo>& errorInfo) {
  auto gatt = mBleGatt();
  if (!gatt || !characteristic)
    return;
  std::weak_ptr<ZKMBleGatt> weak = gatt;
  gatt->postHandler(
      [weak, key = ZKMBleGatt::keyOf(*characteristic), success = succeeded(errorInfo)] {
        if (auto g = weak.lock())
          g->deliverNotificationSet(key, success);
      });
}

// ---- ZKMBleGatt ----

std::shared_ptr<ZKMBleGatt> ZKMBleGatt::create(std::shared_ptr<BLEDeviceSession> bleDevice) {
  // The constructor is private, so std::make_shared cannot reach it. The listener is attached here
  // and not in the constructor because it needs a weak pointer, which exists only once a
  // shared_ptr owns the object.
  std::shared_ptr<ZKMBleGatt> gatt(new ZKMBleGatt(std::move(bleDevice)));
  gatt->mBLEOnGattCommunicationCallback_ =
      std::make_shared<BLEOnGattCommunicationCallbackImplimentation>(gatt);
  if (gatt->mBleDevice_)
    gatt->mBleDevice_->setOnGattCommunicationCallback(gatt->mBLEOnGattCommunicationCallback_);
  gatt->initHandler();
  return gatt;
}

// The tag reads mBleDevice_ and not the parameter, which has been moved from by then. This relies
// on mBleDevice_ being declared before mTag_, since members are initialised in declaration order.
ZKMBleGatt::ZKMBleGatt(std::shared_ptr<BLEDeviceSession> bleDevice)
    : mBleDevice_(std::move(bleDevice)),
      mTag_("ZKMBleGatt(" + (mBleDevice_ ? mBleDevice_->getUUID() : std::string("null")) + ")") {}

ZKMBleGatt::~ZKMBleGatt() = default;

void ZKMBleGatt::initHandler() {
  auto queue = QMVGCDHelper::serialQueueWithLabel(std::string(kQueueLabel));
  // The listener is already registered when create() gets here, so another thread may be reading
  // the queue pointer.
  std::lock_guard lock(queueMutex_);
  mSerialQueue_ = std::move(queue);
}

std::shared_ptr<platform::DispatchQueue> ZKMBleGatt::mSerialQueue() const {
  std::lock_guard lock(queueMutex_);
  return mSerialQueue_;
}

void ZKMBleGatt::postHandler(std::function<void()> work) {
  // Without a queue the work is discarded, not run on the calling thread.
  if (auto queue = mSerialQueue())
    queue->async(std::move(work));
}

std::string ZKMBleGatt::keyOf(const BLECharacteristic& characteristic) {
  // A characteristic without a service is keyed by its own UUID alone.
  auto service = characteristic.getBleService();
  return (service ? service->getUuid() : std::string()) + characteristic.getUuid();
}

bool ZKMBleGatt::enableNotification(const BluetoothUUID& serviceUuid,
                                    const BluetoothUUID& characteristicUuid,
                                    bool enable,
                                    ZKMBleGattCallback notifyCallback,
                                    ZKMBleGattCallback changeCallback) {
  ZKMDebugLog::v(mTag_, "enableNotification", DebugLog::KIND_START);
  if (!mBleDevice_)
    return false;
  auto characteristic = mBleDevice_->searchBLECharacteristic(serviceUuid, characteristicUuid);
  if (!characteristic)
    return false;
  // Built from the characteristic found, not from the arguments, so that it has the same text as
  // the key the listener derives from the characteristic in a result.
  const std::string key = keyOf(*characteristic);
  // Both flags are taken before the moves below, after which the state of the std::function
  // parameters is unspecified.
  const bool hasNotify = static_cast<bool>(notifyCallback);
  const bool hasChange = static_cast<bool>(changeCallback);
  // Registered before the session is called, because the answer may arrive on another thread
  // before setNotificationValue returns.
  if (hasNotify)
    mGattNotificationCallback_.put(key, std::move(notifyCallback));
  // A change callback passed together with enable false is not stored.
  if (enable && hasChange)
    mGattChangeCallback_.put(key, std::move(changeCallback));
  else
    mGattChangeCallback_.remove(key);
  const bool success = succeeded(mBleDevice_->setNotificationValue(characteristic, enable));
  // No callback may follow a request that returned false, so the entries stored above are
  // withdrawn.
  if (!success) {
    if (hasNotify)
      mGattNotificationCallback_.remove(key);
    if (hasChange)
      mGattChangeCallback_.remove(key);
  }
  ZKMDebugLog::v(mTag_, "enableNotification", DebugLog::KIND_END, {"result = ", success});
  return success;
}

bool ZKMBleGatt::readCharacteristic(const BluetoothUUID& serviceUuid,
                                    const BluetoothUUID& characteristicUuid,
                                    ZKMBleGattCallback callback) {
  ZKMDebugLog::v(mTag_, "readCharacteristic", DebugLog::KIND_START);
  if (!mBleDevice_)
    return false;
  auto characteristic = mBleDevice_->searchBLECharacteristic(serviceUuid, characteristicUuid);
  if (!characteristic)
    return false;
  const std::string key = keyOf(*characteristic);
  const bool hasCallback = static_cast<bool>(callback);
  // An empty callback stores nothing and leaves a read callback that is still waiting under this
  // key in place.
  if (hasCallback)
    mGattReadCallback_.put(key, std::move(callback));
  // The value read comes back through onCharacteristicChanged, the same route as notified values,
  // and reaches the callback in deliverChanged.
  const bool success = succeeded(mBleDevice_->readCharacteristic(characteristic));
  if (!success && hasCallback)
    mGattReadCallback_.remove(key);
  ZKMDebugLog::v(mTag_, "readCharacteristic", DebugLog::KIND_END, {"result = ", success});
  return success;
}

bool ZKMBleGatt::writeCharacteristic(const BluetoothUUID& serviceUuid,
                                     const BluetoothUUID& characteristicUuid,
                                     const platform::Data& writeData,
                                     ZKMBleGattCallback callback) {
  ZKMDebugLog::v(mTag_, "writeCharacteristic", DebugLog::KIND_START);
  if (!mBleDevice_)
    return false;
  auto characteristic = mBleDevice_->searchBLECharacteristic(serviceUuid, characteristicUuid);
  if (!characteristic)
    return false;
  const std::string key = keyOf(*characteristic);
  const bool hasCallback = static_cast<bool>(callback);
  if (hasCallback)
    mGattWriteCallback_.put(key, std::move(callback));
  const bool success = succeeded(mBleDevice_->writeCharacteristic(characteristic, writeData, 0));
  if (!success && hasCallback)
    mGattWriteCallback_.remove(key);
  ZKMDebugLog::v(mTag_, "writeCharacteristic", DebugLog::KIND_END, {"result = ", success});
  return success;
}

bool ZKMBleGatt::hasCharacteristic(const BluetoothUUID& serviceUuid,
                                   const BluetoothUUID& characteristicUuid) {
  // Without a session the answer is false, unlike the interface's default of true.
  return mBleDevice_ &&
         mBleDevice_->searchBLECharacteristic(serviceUuid, characteristicUuid) != nullptr;
}

// A callback is taken from its table under the table's lock and called after the lock is
// released: a driver calls in here while holding its own lock, and its handlers take that lock, so
// holding a table lock across a callback could deadlock. The serial callback queue still runs the
// callbacks one at a time.
void ZKMBleGatt::deliverNotificationSet(const std::string& key, bool success) {
  // The entry is gone before the callback runs, so the callback can register a new one for the
  // same key without losing it afterwards.
  if (auto callback = mGattNotificationCallback_.take(key, false))
    callback(std::nullopt, success);
}

void ZKMBleGatt::deliverWrite(const std::string& key, bool success) {
  if (auto callback = mGattWriteCallback_.take(key, false))
    callback(std::nullopt, success);
}

// Serves the standing change callback first and the one-shot read callback second. With both
// registered, two values in a row call change twice and read once.
void ZKMBleGatt::deliverChanged(const std::string& key, const platform::Data& data, bool success) {
  if (auto change = mGattChangeCallback_.take(key, true))
    change(data, success);
  if (auto read = mGattReadCallback_.take(key, false))
    read(data, success);
}

bool ZKMBleGatt::hasNotificationCallback(const std::string& key) const {
  return mGattNotificationCallback_.contains(key);
}
bool ZKMBleGatt::hasChangeCallback(const std::string& key) const {
  return mGattChangeCallback_.contains(key);
}
bool ZKMBleGatt::hasReadCallback(const std::string& key) const {
  return mGattReadCallback_.contains(key);
}
bool ZKMBleGatt::hasWriteCallback(const std::string& key) const {
  return mGattWriteCallback_.contains(key);
}

}  // namespace velmo
