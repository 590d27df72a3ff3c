/*
 * Turns the SDK's enum values into fixed English texts. Two functions index a table by the numeric
 * code and two use a switch; values outside the enums give either an empty optional or "Unknown",
 * depending on the function.
 */
#include "devices/sdk/ZKMTypes.h"

#include <iterator>

namespace vantaline::sdk {

std::optional<std::string> ZKMDataTypeDescription(ZKMDataType type) {
  // The position is the enum value, so ModelName, 2, gives "Model Name". A new type needs its text
  // at the matching index, or the later descriptions shift.
  static const char* const texts[] = {"Current Time",
                                      "Battery Level",
                                      "Model Name",
                                      "Device Category",
                                      "Registered User Index",
                                      "Authenticated User Index",
                                      "Deleted User Index",
                                      "User Data",
                                      "Database Change Increment",
                                      "Sequence Number of Latest Record",
                                      "Measurement Records"};
  auto code = static_cast<uint64_t>(type);
  // With 11 texts, codes 0 to 10 pass; anything larger would read past the table.
  if (code >= std::size(texts))
    return std::nullopt;
  return texts[code];
}

std::string ZKMCompletionReasonDescription(ZKMCompletionReason reason) {
  // Reasons start at 1, so the leading "Unknown" fills index 0 and keeps the rest aligned:
  // FailedToConnect, 6, gives "Failed to Connect".
  static const char* const texts[] = {"Unknown",
                                      "Disconnected",
                                      "Canceled",
                                      "Powered Off",
                                      "Busy",
                                      "Invalid Device Identifier",
                                      "Failed to Connect",
                                      "Failed to Transfer",
                                      "Failed to Register User",
                                      "Failed to Authenticate User",
                                      "Failed to Delete User",
                                      "Failed to Set User Data",
                                      "Operation not Supported",
                                      "Connection Timed Out"};
  auto code = static_cast<uint64_t>(reason);
  return code < std::size(texts) ? texts[code] : "Unknown";
}

std::string ZKMDeviceCategoryDescription(ZKMDeviceCategory category) {
  // A switch rather than a table, since Any is -1 and cannot be an index. Leaving out a default
  // lets compilers warn when a new category has no case.
  switch (category) {
    case ZKMDeviceCategory::Any:
      return "Any";
    case ZKMDeviceCategory::Unknown:
      return "Unknown";
    case ZKMDeviceCategory::BloodPressureMonitor:
      return "Blood Pressure Monitor";
    case ZKMDeviceCategory::WeightScale:
      return "Weight Scale";
    case ZKMDeviceCategory::BodyCompositionMonitor:
      return "Body Composition Monitor";
    case ZKMDeviceCategory::PulseOximeter:
      return "Pulse Oximeter";
    case ZKMDeviceCategory::HealthThermometer:
      return "Health Thermometer";
  }
  // Reached by values cast from numbers that name no category, such as 9; the text is then the
  // same as for category 0.
  return "Unknown";
}

std::optional<std::string> ZKMConnectionStateDescription(ZKMConnectionState state) {
  switch (state) {
    case ZKMConnectionState::Disconnected:
      return "Disconnected";
    case ZKMConnectionState::Connecting:
      return "Connecting";
    case ZKMConnectionState::Connected:
      return "Connected";
    case ZKMConnectionState::Disconnecting:
      return "Disconnecting";
  }
  // An enum class can hold any value of its underlying type, so a cast 4 ends up here. Callers
  // must check the optional before using the text.
  return std::nullopt;
}

}  // namespace vantaline::sdk
