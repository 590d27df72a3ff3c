// Device: facts about the device the app runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Error.h"

namespace platform {

class Device {
 public:
  // The vendor identifier: a UUID (upper-case text) made once per installation and kept in the
  // sandbox's Library folder, as the phone gives one to each vendor's apps. nullopt when it can
  // neither be read nor kept.
  static std::optional<std::string> identifierForVendor();

  // The hardware model identifier, as the kernel names the machine ("iPhone12,1" on a phone,
  // "x86_64" here), unless a test has set one with setMachineIdentifier. Empty when the kernel
  // refuses.
  static std::string machineIdentifier();
  // Replaces the machine identifier; nullopt returns to the kernel's. Reset between tests.
  static void setMachineIdentifier(std::optional<std::string> identifier);

  // The operating system's name (the kernel's, "Linux"); empty when the kernel refuses.
  static std::string systemName();
  // The operating system's version (the kernel's release, such as "6.1.0-18-amd64") and its build
  // text (the kernel's version text); empty when the kernel refuses.
  static std::string systemVersion();
  static std::string systemBuild();
  // Replaces the system's name and version (tests whose texts must not follow the machine);
  // nullopt returns to the kernel's. Reset between tests.
  static void setSystem(std::optional<std::pair<std::string, std::string>> nameAndVersion);

  // The resident memory of this process in bytes, from the kernel's process statistics; the
  // error (errno domain) when they cannot be read.
  static Result<uint64_t> residentMemoryBytes();
};

}  // namespace platform
