// Device: facts about the device the app runs on.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Device {
 public:
  // The vendor identifier: a UUID (upper-case text) made once per installation and kept in the
  // sandbox's Library folder, as the phone gives one to each vendor's apps. nullopt when it can
  // neither be read nor kept.
  static std::optional<std::string> identifierForVendor();
};

}  // namespace platform
