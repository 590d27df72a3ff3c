// BLESettingKeys: the keys of the Bluetooth core's parameter dictionaries (BLE manager and device
// session parameters). Each accessor returns its constant key string.
#pragma once

#include <string>

namespace velmo {

// Each call builds a new std::string, so the keys do not depend on the initialisation order of
// global objects. A pointer taken with c_str() from the returned temporary is valid only until the
// end of that full expression; keep the string itself if the text is needed longer.
class BLESettingKeys {
 public:
  // There is no state to hold, so the accessors are called on the class and no object can be
  // constructed.
  BLESettingKeys() = delete;

  static std::string CONNECTION_OPTIMIZE_TO();
  static std::string CONNECTION_OPTIMIZE_TO_MARGIN();
  static std::string UNSTABLE_CONNECTION_TIMEOUT();
  static std::string UNSTABLE_CONNECTION_RETRY_COUNT();
  static std::string CONNECTION_TIMEOUT();
  static std::string FIRST_CONNECTION_WAIT_TIMEOUT();
  static std::string DISCOVER_SERVICE_TIMEOUT();
  static std::string AFTER_DISCOVER_SERVICES_TIMEOUT();
  static std::string SYSTEM_COMMUNICATION_TIMEOUT();
  static std::string SYSTEM_COMMUNICATION_RETRY_COUNT();
  static std::string COMMUNICATION_PREPARATION_TIMEOUT();
  static std::string DUPLICATE_CONNECTION();
  static std::string CONFIGURATION_WAIT_MILLIS();
  static std::string DISCOVER_INCLUDE_SERVICE_LIST();
  // This key and the two user delay keys below carry the "zkm" prefix in their text.
  static std::string USE_CHECK_FLAG();
  static std::string USER_AUTHENTICATION_DELAY_TIME();
  static std::string USER_REGISTRATION_DELAY_TIME();
  static std::string STREAMING_SUPPORT();
  static std::string AFTER_DISCONNECT_TIMEOUT();
  static std::string GUARD_TIMEOUT();
  static std::string CONNECTION_LIMIT();
  static std::string PARALLEL_CONNECTION_LIMIT();
  static std::string SCAN_REPORT_INTERVAL();
  static std::string RE_SCAN_TIMEOUT();
  static std::string RE_SCAN_TIMEOUT_BG();
  static std::string SHALLOW_BG_TIMEOUT_SEC();
  static std::string OS_MESSAGE_FROM_BLUETOOTH();
  static std::string GATT_COMMUNICATION_TIMEOUT();
  static std::string ENABLE_TRACKING();
};

}  // namespace velmo
