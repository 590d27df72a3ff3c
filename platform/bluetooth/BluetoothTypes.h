// The plain values of the Bluetooth stand-in: central and peripheral states, the application's
// Bluetooth authorization, write types,
// characteristic property bits and the options of the central. The numbers are the platform's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::bluetooth {

enum class ManagerState : int64_t {
  Unknown = 0,
  Resetting = 1,
  Unsupported = 2,
  Unauthorized = 3,
  PoweredOff = 4,
  PoweredOn = 5,
};

// The application's permission to use Bluetooth, as the user or the system's policy set it.
enum class ManagerAuthorization : int64_t {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  AllowedAlways = 3,
};

enum class PeripheralState : int64_t {
  Disconnected = 0,
  Connecting = 1,
  Connected = 2,
  Disconnecting = 3,
};

enum class WriteType : int64_t {
  WithResponse = 0,
  WithoutResponse = 1,
};

// The largest value one write of each type carries.
struct WriteValueLengths {
  size_t withoutResponse = 0;
  size_t withResponse = 0;
};

// Characteristic property bits.
namespace CharacteristicProperty {
constexpr uint32_t Broadcast = 0x001;
constexpr uint32_t Read = 0x002;
constexpr uint32_t WriteWithoutResponse = 0x004;
constexpr uint32_t Write = 0x008;
constexpr uint32_t Notify = 0x010;
constexpr uint32_t Indicate = 0x020;
constexpr uint32_t AuthenticatedSignedWrites = 0x040;
constexpr uint32_t ExtendedProperties = 0x080;
constexpr uint32_t NotifyEncryptionRequired = 0x100;
constexpr uint32_t IndicateEncryptionRequired = 0x200;
}  // namespace CharacteristicProperty

// Options of a central, given at creation.
struct CentralManagerOptions {
  // Ask the user to switch Bluetooth on when the central is made while it is off.
  bool showPowerAlert = false;
  // The identifier under which the system keeps the central's connections and scan when the
  // application ends, and hands them back to a central made with the same identifier.
  std::optional<std::string> restoreIdentifier;
};

// Options of a scan.
struct ScanOptions {
  // false: each peripheral is reported once per scan start; true: at every advertisement.
  bool allowDuplicates = false;
};

}  // namespace platform::bluetooth
