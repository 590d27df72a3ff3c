// MBRTRegisteredDeviceManager: the library's memory of every device it has talked to, keyed by
// the device UID a session reports. Each device has one dictionary in a user-defaults suite named
// by the application's vendor identifier, under "MBRT_" + device UID. Storing merges: entries
// already there and not given stay. Each change of a device's dictionary (read, change, write)
// runs under one lock, so writers of different keys of one device from different queues never
// lose each other's change. Without a vendor identifier there is no store: writes are dropped and
// reads give their defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {
class UserDefaults;
}

namespace velmo {

class MBRTRegisteredDeviceManager {
 public:
  // The platform peripheral identifier (UUID text).
  static constexpr const char* KEY_BDADDRESS = "bdaddr";
  // The session profile (0 proprietary, 1 glucose, 2 blood pressure, 5 pulse oximeter).
  static constexpr const char* KEY_PROFILE = "profile";
  // Prefix of the per-section values of written device settings.
  static constexpr const char* KEY_DCI = "dci";
  static constexpr const char* KEY_IBEACON_PROXIMITY_UUID = "ibeacon_proximity";
  static constexpr const char* KEY_IBEACON_MAJOR_VALUE = "ibeacon_major";
  static constexpr const char* KEY_IBEACON_MINAR_VALUE = "ibeacon_minar";
  static constexpr const char* KEY_ERROR_INDEX_NUMBER_USER1 = "error_index_number_user1";
  static constexpr const char* KEY_ERROR_INDEX_NUMBER_USER2 = "error_index_number_user2";
  static constexpr const char* KEY_LOCALNAME = "localName";
  static constexpr const char* KEY_DELAY_CONNECT_DATE_FOR_RESTORE =
      "delay_connect_date_for_restore";
  // The prefix of a device's key in the store.
  static constexpr const char* KEY_PREFIX = "MBRT_";

  // Merges the entries into the device's dictionary. An empty UID or no entries: warning
  // "abnormal variable state." and nothing is written.
  static void storeDeviceInformation(std::string_view deviceUID,
                                     const platform::Dictionary& information);
  static void removeDeviceInformation(std::string_view deviceUID, std::string_view key);

  static std::string getString(std::string_view deviceUID,
                               std::string_view key,
                               std::string_view defValue);
  static int64_t getInt(std::string_view deviceUID, std::string_view key, int64_t defValue);
  static int64_t getLongLong(std::string_view deviceUID, std::string_view key, int64_t defValue);
  // The stored value as it is, or absent.
  static platform::Value getDate(std::string_view deviceUID, std::string_view key);

  // The store, or nullptr when the application has no vendor identifier.
  static std::shared_ptr<platform::UserDefaults> getUserDefaultsWithIdentifierForVendor();

 private:
  static platform::Value deviceInformation(std::string_view deviceUID);
};

}  // namespace velmo
