// BQSharedPreferencesInfo: the names the telemetry client and its buffer share: the settings
// suite, its keys and the separator of buffer names.
#pragma once

#include <string>

namespace velmo {

class BQSharedPreferencesInfo {
 public:
  static const char* NAME_DELIMITER() { return "|"; }
  static const char* CONST_SP_NAME() { return "Velmohealthcare Firestore Rest Api"; }
  static const char* TANKING_SP_NAME() { return "Velmohealthcare Firestore Rest Api"; }
  static const char* TRACKING_SP_NAME() { return "Velmohealthcare Firestore Rest Api"; }
  static const char* KEY_UUID() { return "Application UUID"; }
  static const char* KEY_TANKING_MAX_SIZE() { return "TankingMaxSize"; }
  // The suffix that names a buffer's fresh store: "|cache".
  static const std::string& TANKING_KEY_CACHE() {
    static const std::string suffix = std::string(NAME_DELIMITER()) + "cache";
    return suffix;
  }
  static const char* TRACKING_KEY_URL() { return "TrackingURL"; }
};

}  // namespace velmo
