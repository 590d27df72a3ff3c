// ZKMCommunicationLibrary: the version of the device access layer, made of the Bluetooth core's
// version and this layer's own number.
#pragma once

#include <string>

namespace velmo {

class ZKMCommunicationLibrary {
 public:
  ZKMCommunicationLibrary() = delete;
  static std::string VERSION();
};

}  // namespace velmo
