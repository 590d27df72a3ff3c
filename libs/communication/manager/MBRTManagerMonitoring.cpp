// Background monitoring of registered devices: the list that survives relaunches, the short scans
// the auto booter's events start, and the error status read from the devices' status records.
#include <algorithm>

#include "access/ZKMDevice.h"
#include "api/ErrorInfo.h"
#include "api/MBRTManagerCallback.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "ble/BLEAdvertiseDataKeys.h"
#include "ble/MakerIdentifiers.h"
#include "manager/MBRTAutoBooter.h"
#include "manager/MBRTManager.h"
#include "manager/MBRTManagerState.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {
constexpr const char* kMBRTManagerMonitoringTag = "MBRTManager";
// The saved monitoring list lives under this key across launches, so a changed key would leave
// lists saved earlier unread.
constexpr const char* kMonitoringList = "MBRTMonitoringList";
// These count keys appear in the parsed status and in the changes handed to the callback. Only the
// error index numbers are written to the device store.
constexpr const char* kNumberOfErrorUser1 = "numberOfErrorUser1";
constexpr const char* kNumberOfErrorUser2 = "numberOfErrorUser2";
constexpr uint8_t kStatusRecordType = 6;
using Store = MBRTRegisteredDeviceManager;

// Replaces the whole stored array. Callers read, edit and write the list under one hold of
// classLock, so that two edits cannot overwrite each other.
void writeMonitoringList(const std::vector<std::string>& list) {
  platform::Array values;
  for (const auto& uid : list)
    values.push_back(platform::Value(uid));
  platform::UserDefaults::standard()->setObject(platform::Value(std::move(values)),
                                                kMonitoringList);
}

// Keeps one listener per device UID, so that stopMonitoring hands stopScan the same object that
// onMonitoringEvent gave to startScan. Both already hold classLock when they call this, which
// works because the mutex is recursive.
ZKMBleManager::ScanListener makeZkmOnScanListenerForMonitoring(const std::string& deviceUID) {
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.classLock);
  auto it = s.monitorListeners.find(deviceUID);
  if (it != s.monitorListeners.end())
    return it->second;
  auto listener = std::make_shared<ZKMBleManager::ScanBlock>(
      [deviceUID](const std::shared_ptr<ZKMDevice>& device, const platform::Value&,
                  const platform::Value& record, const std::shared_ptr<ErrorInfo>& info) {
        // A failed scan is only logged: the listener stays in the map for the next event and the
        // callback hears nothing.
        if (!device || !info || !info->isSuccess()) {
          MBRTDebugLog::d(kMBRTManagerMonitoringTag, "monitorListener", __LINE__,
                          {"scan error for monitor:", deviceUID,
                           ", error=", info ? info->toString() : std::string("nil")});
          return;
        }
        const std::string address = device->getDeviceAddress();
        MBRTDebugLog::d(kMBRTManagerMonitoringTag, "monitorListener", __LINE__,
                        {"device found for monitor:", deviceUID, "(", address, ")"});
        platform::Dictionary status = MBRTManager::parseMsdRecord(record);
        auto& st = MBRTManagerState::get();
        // An empty status means the manufacturer data is absent, has another company or record
        // type, or has a length the parser does not read. The UID stays in the monitoring list, so
        // a later event makes a new listener and scans again.
        if (status.empty()) {
          MBRTDebugLog::i(
              kMBRTManagerMonitoringTag, "monitorListener", __LINE__,
              {"Unsupported MSD format for monitor. Stop scan:", deviceUID, "(", address, ")"});
          // The listener is taken out of the map under the lock but stopped after the lock is
          // released. This copy keeps it alive once its map entry is gone.
          ZKMBleManager::ScanListener toStop;
          {
            std::lock_guard lock(st.classLock);
            auto found = st.monitorListeners.find(deviceUID);
            if (found != st.monitorListeners.end()) {
              toStop = found->second;
              st.monitorListeners.erase(found);
            }
          }
          if (toStop)
            ZKMBleManager::getInstance()->stopScan(toStop);
          return;
        }
        // The new index numbers are stored before the check for a callback, so a change that
        // arrives while no callback is set counts as seen and is not reported later.
        platform::Dictionary changes =
            MBRTManager::makeAndStoreMonitoringDeviceStatus(deviceUID, status);
        if (changes.empty())
          return;
        std::shared_ptr<platform::DispatchQueue> queue;
        std::shared_ptr<MBRTManagerCallback> callback;
        {
          // Copies both pointers under the lock, so the queued block keeps its own callback alive
          // even if the shared state is changed in the meantime.
          std::lock_guard lock(st.classLock);
          queue = st.handlerQueue;
          callback = st.callback;
        }
        if (!queue || !callback)
          return;
        queue->async([callback, deviceUID, changes] {
          MBRTDebugLog::i(kMBRTManagerMonitoringTag, "monitorListener", __LINE__,
                          {"for monitor:", deviceUID, ",", platform::Value(changes)});
          callback->onMonitoringDeviceStatusChange(deviceUID, changes);
        });
      });
  s.monitorListeners[deviceUID] = listener;
  return listener;
}
}  // namespace

// A missing array gives an empty list, and entries that are not strings are skipped. Callers that
// already hold classLock may call this, since the mutex is recursive.
std::vector<std::string> MBRTManager::getMonitoringList() {
  std::lock_guard lock(MBRTManagerState::get().classLock);
  std::vector<std::string> list;
  if (auto stored = platform::UserDefaults::standard()->arrayForKey(kMonitoringList)) {
    for (const auto& v : *stored) {
      if (const std::string* uid = v.asString())
        list.push_back(*uid);
    }
  }
  return list;
}

// Returns false, with the saved list untouched, when the device has no stored address or there is
// no auto booter. A device the booter already monitors returns true without a second registration.
bool MBRTManager::startMonitoring(const std::string& deviceUID) {
  MBRTDebugLog::i(kMBRTManagerMonitoringTag, "startMonitoring", __LINE__,
                  {"deviceUID=", deviceUID});
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.classLock);
  const std::string address = Store::getString(deviceUID, Store::KEY_BDADDRESS, "");
  if (address.empty() || !s.autoBooter)
    return false;
  if (s.autoBooter->isMonitoring(deviceUID)) {
    MBRTDebugLog::w(kMBRTManagerMonitoringTag, "startMonitoring", __LINE__, {"Already monitoring"});
    return true;
  }
  auto list = getMonitoringList();
  // After a relaunch the UID can still be in the saved list while the booter does not monitor it.
  // Erasing before appending keeps it there once: starting A with [A, B] saved gives [B, A].
  std::erase(list, deviceUID);
  list.push_back(deviceUID);
  // The list is saved before the booter starts because onMonitoringEvent drops events for a UID
  // that is not in it.
  writeMonitoringList(list);
  // The address is captured here, so later events scan for the address that was stored when
  // monitoring began.
  s.autoBooter->startMonitoring(deviceUID, [deviceUID, address](int64_t event) {
    onMonitoringEvent(deviceUID, address, event);
  });
  return true;
}

void MBRTManager::onMonitoringEvent(const std::string& deviceUID,
                                    const std::string& address,
                                    int64_t event) {
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.classLock);
  MBRTDebugLog::i(kMBRTManagerMonitoringTag, "onMonitoringEvent", __LINE__,
                  {"event for monitor:", event});
  if (event != MBRTAutoBooter::EVENT_DEVICE_FOUND && event != MBRTAutoBooter::EVENT_IBEACON_ENTER &&
      event != MBRTAutoBooter::EVENT_DEVICE_CONNECT)
    return;
  // An event can still arrive after stopMonitoring has removed the UID. This check keeps it from
  // starting a new scan.
  auto list = getMonitoringList();
  if (std::find(list.begin(), list.end(), deviceUID) == list.end())
    return;
  MBRTDebugLog::i(kMBRTManagerMonitoringTag, "onMonitoringEvent", __LINE__,
                  {"start scan for monitor:", deviceUID, "(", address, ")"});
  auto listener = makeZkmOnScanListenerForMonitoring(deviceUID);
  ZKMBleManager::getInstance()->startScan(std::vector<std::string>{address}, std::nullopt,
                                          MONITOR_SCAN_TIMEOUT_SEC, listener);
}

// Turns off the event source first, then the saved entry, then the running scan and its listener.
// Holding classLock throughout keeps onMonitoringEvent from starting a scan between these steps.
void MBRTManager::stopMonitoring(const std::string& deviceUID) {
  MBRTDebugLog::i(kMBRTManagerMonitoringTag, "stopMonitoring", __LINE__, {"deviceUID=", deviceUID});
  auto& s = MBRTManagerState::get();
  std::lock_guard lock(s.classLock);
  if (s.autoBooter)
    s.autoBooter->stopMonitoring(deviceUID);
  auto list = getMonitoringList();
  std::erase(list, deviceUID);
  writeMonitoringList(list);
  // If no scan was started for this UID, this makes a fresh listener just for the stopScan call,
  // and the erase below removes it again.
  auto listener = makeZkmOnScanListenerForMonitoring(deviceUID);
  ZKMBleManager::getInstance()->stopScan(listener);
  s.monitorListeners.erase(deviceUID);
  // With the stored index numbers forgotten, the first status after a later startMonitoring is
  // remembered rather than reported.
  clearStatusDic(deviceUID);
}

// Reads the error index and error count per user out of the manufacturer data. An empty result is
// how it tells the scan listener that the record is not usable.
platform::Dictionary MBRTManager::parseMsdRecord(const platform::Value& record) {
  platform::Dictionary status;
  const platform::Data* msd = record[BLEAdvertiseDataKeys::ADVERTISE_DATAS()]
                                    [platform::bluetooth::AdvertisementData::ManufacturerDataKey]
                                        .asData();
  if (msd == nullptr || msd->size() < 4)
    return status;
  // The company number is sent low byte first: bytes 0x34 0x12 give 0x1234. The size check above
  // makes the reads of bytes 0 to 2 valid.
  const uint16_t company = static_cast<uint16_t>((*msd)[0] | ((*msd)[1] << 8));
  if (company != MakerIdentifiers::COMPANY_IDENTIFIER || (*msd)[2] != kStatusRecordType)
    return status;
  // The length tells the layouts apart. Nine bytes carry one user, with the count in byte 7 and
  // the index in byte 8; fourteen carry two, with count and index in bytes 10 and 11, then 12 and
  // 13. Other lengths leave the status empty.
  if (msd->size() == 9) {
    status.set(Store::KEY_ERROR_INDEX_NUMBER_USER1, static_cast<int64_t>((*msd)[8]));
    status.set(kNumberOfErrorUser1, static_cast<int64_t>((*msd)[7]));
  } else if (msd->size() == 14) {
    status.set(Store::KEY_ERROR_INDEX_NUMBER_USER1, static_cast<int64_t>((*msd)[11]));
    status.set(kNumberOfErrorUser1, static_cast<int64_t>((*msd)[10]));
    status.set(Store::KEY_ERROR_INDEX_NUMBER_USER2, static_cast<int64_t>((*msd)[13]));
    status.set(kNumberOfErrorUser2, static_cast<int64_t>((*msd)[12]));
  }
  return status;
}

// Compares the received index numbers with the stored ones, stores those that moved and returns
// the error counts to report. With 3 stored for user 1, a status with index 5 and count 2 stores 5
// and returns a count of 2; the same status again returns nothing.
platform::Dictionary MBRTManager::makeAndStoreMonitoringDeviceStatus(
    const std::string& deviceUID,
    const platform::Dictionary& status) {
  // Yields -1 for a missing value, the same mark the store reads use, so "not sent" and "never
  // stored" compare alike.
  auto read = [&status](const char* key) {
    const platform::Value* v = status.find(key);
    return v != nullptr && v->isNumber() ? v->longLongValue() : int64_t{-1};
  };
  const int64_t stored1 = Store::getLongLong(deviceUID, Store::KEY_ERROR_INDEX_NUMBER_USER1, -1);
  const int64_t stored2 = Store::getLongLong(deviceUID, Store::KEY_ERROR_INDEX_NUMBER_USER2, -1);
  const int64_t new1 = read(Store::KEY_ERROR_INDEX_NUMBER_USER1);
  const int64_t new2 = read(Store::KEY_ERROR_INDEX_NUMBER_USER2);
  const int64_t count1 = read(kNumberOfErrorUser1);
  const int64_t count2 = read(kNumberOfErrorUser2);

  platform::Dictionary changes;
  platform::Dictionary toStore;
  // One known index is enough to leave the first-sighting case. If user 1 is stored and user 2 is
  // still -1, a first nonzero index for user 2 is reported at once.
  if (stored1 != -1 || stored2 != -1) {
    // The check for zero or more keeps a record without this user from overwriting the stored
    // index with -1.
    if (new1 != stored1 && new1 >= 0) {
      toStore.set(Store::KEY_ERROR_INDEX_NUMBER_USER1, new1);
      // An index that goes to 0 is stored but not reported, so a later nonzero index counts as a
      // change again.
      if (new1 != 0)
        changes.set(kNumberOfErrorUser1, count1);
    }
    if (new2 != stored2 && new2 >= 0) {
      toStore.set(Store::KEY_ERROR_INDEX_NUMBER_USER2, new2);
      if (new2 != 0)
        changes.set(kNumberOfErrorUser2, count2);
    }
  } else if (new1 != -1 || new2 != -1) {
    // First sighting: remembered, not reported.
    toStore.set(Store::KEY_ERROR_INDEX_NUMBER_USER1, new1);
    // A nine-byte record has no user 2, so -1 is stored for that user.
    toStore.set(Store::KEY_ERROR_INDEX_NUMBER_USER2, new2);
  }
  if (!toStore.empty())
    Store::storeDeviceInformation(deviceUID, toStore);
  return changes;
}

// Writes -1, the value makeAndStoreMonitoringDeviceStatus also assumes when nothing is stored,
// which puts the device back to a first sighting.
void MBRTManager::clearStatusDic(const std::string& deviceUID) {
  platform::Dictionary info;
  info.set(Store::KEY_ERROR_INDEX_NUMBER_USER1, int64_t{-1});
  info.set(Store::KEY_ERROR_INDEX_NUMBER_USER2, int64_t{-1});
  Store::storeDeviceInformation(deviceUID, info);
}

}  // namespace velmo
