// DeviceHardware: the phone-model text written into every recording: the model name of the
// hardware identifier (from the model-name table; a simulator, "i386" or "x86_64", answers the
// device's model, and an identifier the table lacks answers itself), then " : " and the system's
// name and version ("iPhone XR : Linux6.1").
#pragma once

#include <string>

namespace ritmova {

class DeviceHardware {
 public:
  // The hardware identifier ("iPhone11,8").
  static std::string platformIdentifier();
  static std::string platformString();
  static std::string phoneModel();
  static bool isIPad() { return false; }
  // The model name of an identifier; the identifier itself when the table lacks it.
  static std::string modelNameForIdentifier(const std::string& identifier);
};

}  // namespace ritmova
