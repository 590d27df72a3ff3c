// ZKMBleManager: the process-wide entry of the device access layer. It checks advertisements
// against the caller's manufacturer-specific-data filters and parses the maker's data into the
// "parseMsd" map of each scan record.
//
// Manufacturer-specific data is read only as far as it goes: a check that needs bytes the data
// does not have fails, and data too short for the parsed form gives an empty map.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {

class ZKMBleManager : public platform::Object {
 public:
  // Every filter of the list must pass; an empty or absent list passes.
  static bool checkMSDWithFilters(const std::optional<platform::Array>& filters,
                                  const platform::Value& advertisementData);
  // The conditions of one filter are alternatives; an absent or empty filter passes.
  static bool checkMSDWithFilter(const platform::Value& filter,
                                 const platform::Value& advertisementData);
  // The parsed map of the maker's data type 3 (at least 8 bytes); empty for anything else.
  static platform::Dictionary parseManufacturerSpecificData(
      const platform::Value& advertisementData);

  std::string description() const override { return "<ZKMBleManager>"; }
};

}  // namespace velmo
