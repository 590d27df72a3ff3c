// ZQCurrentDevice and ZQCurrentDeviceStore: the recording device remembered between recordings,
// kept in the standard user defaults under "ZQCurrentDeviceUserDefaultsKey" as a dictionary of the
// device's name ("ZQCurrentDeviceKeyName") and unique id ("ZQCurrentDeviceKeyDeviceId"). The
// sound recorders have no identifier of their own and are remembered with placeholder ids.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ritmova {

inline constexpr const char* ZQCurrentDeviceQuillonUUIDNone = "ZQCurrentDeviceQuillonUUIDNone";
inline constexpr const char* ZQCurrentDeviceMobileUUIDNone = "ZQCurrentDeviceMobileUUIDNone";
inline constexpr const char* ZQCurrentDeviceBandUUIDNone = "ZQCurrentDeviceBandUUIDNone";
inline constexpr const char* ZQCurrentDeviceDorvanUUIDNone = "ZQCurrentDeviceDorvanUUIDNone";
inline constexpr const char* ZQCurrentDeviceTessaroOneUUIDNone =
    "ZQCurrentDeviceTessaroOneUUIDNone";
inline constexpr const char* ZQCurrentDeviceNameQuillon = "PulsorQuillon";
inline constexpr const char* ZQCurrentDeviceNameMobile = "PulsorMobile";
inline constexpr const char* ZQCurrentDeviceNameBand = "PulsorBand";
inline constexpr const char* ZQCurrentDeviceNameDorvan = "PulsorDorvan";
inline constexpr const char* ZQCurrentDeviceNameTessaroOne = "Duetra";
inline constexpr const char* ZQCurrentDeviceNameUnknown = "";

struct ZQCurrentDevice {
  // The name from the source; preferred lead 0.
  ZQCurrentDevice(std::string source, std::optional<std::string> uniqueId);

  static std::shared_ptr<ZQCurrentDevice> deviceQuillonWithUniqueId(std::string uniqueId);
  static std::shared_ptr<ZQCurrentDevice> deviceMobile();
  static std::shared_ptr<ZQCurrentDevice> deviceBand();
  static std::shared_ptr<ZQCurrentDevice> deviceTessaroOne();

  // The device name of a device type ("" for any other text), and back (KVQDeviceTypeUnknown for
  // any other name).
  static std::string deviceNameForSource(const std::string& source);
  static std::string sourceForDeviceName(const std::string& name);
  static int64_t defaultPreferredLeadForSource(const std::string& source);

  std::string source;  // a device type
  std::optional<std::string> uniqueId;
  std::optional<std::string> name;
  int64_t preferredLead = 0;
};

class ZQCurrentDeviceStore {
 public:
  // Remembers the device; one without a name or a unique id (an empty name counts as one) is not
  // stored, the entry stays as it was, and the broken assumption is reported.
  static void setDevice(const ZQCurrentDevice& device);
  // The remembered device; nullptr when none is.
  static std::shared_ptr<ZQCurrentDevice> fetchDevice();
  static void clearStore();
};

}  // namespace ritmova
