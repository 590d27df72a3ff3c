// SCDeviceInformation: what the library tells about the phone: its hardware model identifier, its
// model name (used in the log environment, in capture file names and in the receiver's start
// line), its system version and build.
#pragma once

#include <string>

namespace sonolink {

// The phone maker's name, used in the log environment and in capture file names.
inline constexpr const char* MANUFACTURER = "Apple";

class SCDeviceInformation {
 public:
  // The hardware model identifier, such as "iPhone12,1".
  static std::string getHwMachine();
  // The model name for the identifier ("iPhone11" for "iPhone12,1"); for an identifier the table
  // does not hold, a warning and the identifier itself.
  static std::string getName();
  // The system version text.
  static std::string getOSVer();
  // The system build text; empty when the kernel refuses.
  static std::string getBuildVer();
};

}  // namespace sonolink
