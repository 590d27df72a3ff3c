// BeaconRegion: a region defined by the presence of iBeacon transmitters with one proximity UUID
// and, optionally, one major and one minor value. The identifier names the region to the system:
// starting to monitor a region with an identifier already monitored replaces that region. The
// notify flags choose which crossings the system reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/UUID.h"

namespace platform::location {

// What the system knows of the device's position relative to a region.
enum class RegionState : int64_t {
  Unknown = 0,
  Inside = 1,
  Outside = 2,
};

struct BeaconRegion {
  platform::UUID proximityUUID;
  std::optional<uint16_t> major;
  std::optional<uint16_t> minor;
  std::string identifier;
  bool notifyOnEntry = true;
  bool notifyOnExit = true;
  bool notifyEntryStateOnDisplay = false;

  // Whether a beacon with these values belongs to the region.
  bool contains(const platform::UUID& uuid, uint16_t beaconMajor, uint16_t beaconMinor) const {
    return uuid == proximityUUID && (!major || *major == beaconMajor) &&
           (!minor || *minor == beaconMinor);
  }
};

}  // namespace platform::location
