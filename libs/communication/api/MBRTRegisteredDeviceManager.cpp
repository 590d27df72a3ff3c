/*
 * Keeps one dictionary per device in user defaults and changes it by reading it whole, altering
 * the copy and writing it back. Both writers go in the same order: check the UID, fetch the store,
 * take the lock, then read, change and write. The getters fetch the device's value through
 * deviceInformation and pick one entry after the lock is released, so two getter calls in a row
 * may see different states of a device.
 */
#include "api/MBRTRegisteredDeviceManager.h"

#include <mutex>
#include <optional>

#include "platform/app/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "util/DictionaryExtention.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kMBRTRegisteredDeviceManagerTag = "MBRTRegisteredDeviceManager";

// One lock serves all devices. It is never destroyed, so calls during program exit still find it.
// It is not recursive: code that holds it must not call the writers or deviceInformation.
std::mutex& storeLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

std::string deviceKey(std::string_view deviceUID) {
  return std::string(MBRTRegisteredDeviceManager::KEY_PREFIX) + std::string(deviceUID);
}

}  // namespace

std::shared_ptr<platform::UserDefaults>
MBRTRegisteredDeviceManager::getUserDefaultsWithIdentifierForVendor() {
  auto vendor = platform::Device::identifierForVendor();
  if (!vendor)
    return nullptr;
  return platform::UserDefaults::suite(*vendor);
}

void MBRTRegisteredDeviceManager::storeDeviceInformation(std::string_view deviceUID,
                                                         const platform::Dictionary& information) {
  MBRTDebugLog::d(kMBRTRegisteredDeviceManagerTag, "storeDeviceInformation", DebugLog::KIND_MESSAGE,
                  {"deviceID:", std::string(deviceUID)});
  // An empty UID would put the entries under the bare prefix "MBRT_", which belongs to no device.
  if (deviceUID.empty() || information.empty()) {
    MBRTDebugLog::w(kMBRTRegisteredDeviceManagerTag, "storeDeviceInformation",
                    DebugLog::KIND_MESSAGE, {"abnormal variable state."});
    return;
  }
  auto store = getUserDefaultsWithIdentifierForVendor();
  if (!store)
    return;
  // Held from the read to the write. If it were released in between, two threads could start from
  // the same dictionary and the later write would drop the other's entries.
  std::lock_guard<std::mutex> guard(storeLock());
  std::string key = deviceKey(deviceUID);
  // A device not seen before starts from an empty dictionary. With "bdaddr" stored and "profile"
  // given, both are there after the merge.
  platform::Dictionary merged = store->dictionaryForKey(key).value_or(platform::Dictionary());
  merged.merge(information);
  store->setObject(platform::Value(std::move(merged)), key);
}

void MBRTRegisteredDeviceManager::removeDeviceInformation(std::string_view deviceUID,
                                                          std::string_view key) {
  if (deviceUID.empty()) {
    MBRTDebugLog::w(kMBRTRegisteredDeviceManagerTag, "removeDeviceInformation",
                    DebugLog::KIND_MESSAGE, {"abnormal variable state."});
    return;
  }
  auto store = getUserDefaultsWithIdentifierForVendor();
  if (!store)
    return;
  std::lock_guard<std::mutex> guard(storeLock());
  std::string storeKey = deviceKey(deviceUID);
  platform::Dictionary info = store->dictionaryForKey(storeKey).value_or(platform::Dictionary());
  info.erase(key);
  // Written back even if key was not there, so a removal for an unknown device leaves an empty
  // dictionary under its key.
  store->setObject(platform::Value(std::move(info)), storeKey);
}

// Gives the device's whole value, or an absent one without a store; the typed getters then fall
// back to their defaults.
platform::Value MBRTRegisteredDeviceManager::deviceInformation(std::string_view deviceUID) {
  auto store = getUserDefaultsWithIdentifierForVendor();
  if (!store)
    return platform::Value();
  std::lock_guard<std::mutex> guard(storeLock());
  return store->objectForKey(deviceKey(deviceUID));
}

std::string MBRTRegisteredDeviceManager::getString(std::string_view deviceUID,
                                                   std::string_view key,
                                                   std::string_view defValue) {
  return DictionaryExtention::exGetString(deviceInformation(deviceUID), key, defValue);
}

int64_t MBRTRegisteredDeviceManager::getInt(std::string_view deviceUID,
                                            std::string_view key,
                                            int64_t defValue) {
  return DictionaryExtention::exGetInteger(deviceInformation(deviceUID), key, defValue);
}

int64_t MBRTRegisteredDeviceManager::getLongLong(std::string_view deviceUID,
                                                 std::string_view key,
                                                 int64_t defValue) {
  return DictionaryExtention::exGetLongLong(deviceInformation(deviceUID), key, defValue);
}

platform::Value MBRTRegisteredDeviceManager::getDate(std::string_view deviceUID,
                                                     std::string_view key) {
  return deviceInformation(deviceUID)[key];
}

}  // namespace velmo
