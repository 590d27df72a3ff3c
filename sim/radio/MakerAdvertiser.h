// MakerAdvertiser: what one of the maker's devices puts on the air, for a SimulatedDevice. The
// local name is "Nodarvix_" followed by the category and the model as four upper-case hexadecimal
// digits each (and an optional suffix); the service list is the device's; the
// manufacturer-specific data opens with the maker's company identifier (little-endian) and
// carries either the user record (data type 1: flags, then per user its latest sequence number,
// little-endian, and its number of stored records) or, once an error status is set, the status
// record (data type 6: the same, followed by each user's error count and error index). Flags:
// bits 0-1 the number of users minus one, bit 2 the clock is not set, bit 3 pairing, bit 4
// streaming, bit 5 the standard (Bluetooth SIG) mode, bit 6 a forced transfer. An iBeacon
// transmitter can be attached and switched on and off in a SimulatedBeaconSpace.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/UUID.h"

namespace sim {

class SimulatedBeaconSpace;
class SimulatedDevice;

class MakerAdvertiser {
 public:
  struct Flags {
    bool invalidTime = false;
    bool pairing = false;
    bool streaming = false;
    bool forcedTransfer = false;
    bool standardMode = false;
  };
  struct UserStatus {
    uint8_t errorCount = 0;
    uint8_t errorIndex = 0;
  };
  struct IBeacon {
    platform::UUID proximityUUID;
    uint16_t major = 0;
    uint16_t minor = 0;
  };

  MakerAdvertiser(uint16_t category, uint16_t model, uint16_t companyIdentifier);

  // "Nodarvix_" + category + model in hexadecimal (+ suffix).
  static std::string localName(uint16_t category, uint16_t model, const std::string& suffix = "");
  std::string localName() const { return localName(category_, model_, nameSuffix_); }
  void setNameSuffix(std::string suffix) { nameSuffix_ = std::move(suffix); }

  void setServiceUUIDs(std::vector<platform::bluetooth::BluetoothUUID> uuids) {
    serviceUUIDs_ = std::move(uuids);
  }
  void setFlags(Flags flags) { flags_ = flags; }
  const Flags& flags() const { return flags_; }
  // Users are numbered 1 to 4; the record carries users 1 to the highest one set (at least 1).
  // A sequence number of 0 means the user has no reading yet.
  void setLatestSequenceNumber(int user, uint16_t sequenceNumber);
  // The number of records the user has stored (0 until set); users 1 to 4, as above.
  void setNumberOfRecords(int user, uint8_t count);
  // Switches to the status record; users 1 and 2 only.
  void setStatus(int user, UserStatus status);
  void clearStatus();
  void setIBeacon(std::optional<IBeacon> beacon) { ibeacon_ = std::move(beacon); }
  const std::optional<IBeacon>& ibeacon() const { return ibeacon_; }

  platform::Data manufacturerData() const;
  // Writes name, services and manufacturer data into the device's advertising.
  void apply(SimulatedDevice& device) const;
  // Switches the attached iBeacon transmitter on or off (nothing without one).
  void setBeaconPresent(SimulatedBeaconSpace& space, bool present) const;

 private:
  uint16_t category_;
  uint16_t model_;
  uint16_t company_;
  std::string nameSuffix_;
  std::vector<platform::bluetooth::BluetoothUUID> serviceUUIDs_;
  Flags flags_;
  std::array<uint16_t, 4> sequence_{};
  std::array<uint8_t, 4> records_{};
  int users_ = 1;
  std::optional<std::array<UserStatus, 2>> status_;
  int statusUsers_ = 0;
  std::optional<IBeacon> ibeacon_;
};

}  // namespace sim
