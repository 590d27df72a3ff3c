// BLECommunicationLibrary: the version of the library's Bluetooth core.
#pragma once

#include <string>

namespace velmo {

class BLECommunicationLibrary {
 public:
  BLECommunicationLibrary() = delete;
  // "08.03.001".
  static std::string VERSION();
};

}  // namespace velmo
