// MBRTCommunicationLibrary: the library's version text, built from the versions of its layers:
// the Bluetooth core "08.03.001", the device-access layer "<core>_000" and the library
// "<access>_003", so the whole reads 08.03.001_000_003.
#pragma once

#include <string>

namespace velmo {

class MBRTCommunicationLibrary {
 public:
  static std::string VERSION();
  // The version texts of the lower layers, which their own version operations answer.
  static std::string bleCoreVersion();
  static std::string deviceAccessVersion();
};

}  // namespace velmo
