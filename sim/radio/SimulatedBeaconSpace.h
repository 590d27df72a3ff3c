// SimulatedBeaconSpace: the system's region monitoring for tests and the demo. It implements the
// platform's LocationBackend: it keeps the monitored regions (they survive the application's
// managers, as on a phone) and the iBeacon transmitters in range, and reports every crossing of a
// monitored region to the registered clients at once, on the caller's thread. Install it once;
// a "relaunch" in a test keeps the same object and installs it again.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/location/LocationBackend.h"

namespace sim {

class SimulatedBeaconSpace : public platform::location::LocationBackend,
                             public std::enable_shared_from_this<SimulatedBeaconSpace> {
 public:
  static std::shared_ptr<SimulatedBeaconSpace> create();
  // Makes this space the process's region-monitoring service.
  void install();

  // A transmitter with these values comes into range (present) or leaves it.
  void setBeaconPresent(const platform::UUID& proximityUUID,
                        uint16_t major,
                        uint16_t minor,
                        bool present);

  void addClient(std::weak_ptr<platform::location::LocationBackendClient> client) override;
  void startMonitoring(const platform::location::BeaconRegion& region) override;
  void stopMonitoring(const std::string& identifier) override;
  std::vector<platform::location::BeaconRegion> monitoredRegions() const override;
  void requestState(const std::string& identifier) override;

 private:
  using Beacon = std::tuple<platform::UUID, uint16_t, uint16_t>;
  struct Monitored {
    platform::location::BeaconRegion region;
    platform::location::RegionState state = platform::location::RegionState::Unknown;
  };

  SimulatedBeaconSpace() = default;
  // Under the lock.
  platform::location::RegionState stateOf(const platform::location::BeaconRegion& region) const;
  std::vector<std::shared_ptr<platform::location::LocationBackendClient>> clients();

  mutable std::mutex mutex_;
  std::vector<std::weak_ptr<platform::location::LocationBackendClient>> clients_;
  std::map<std::string, Monitored> regions_;
  std::set<Beacon> present_;
};

}  // namespace sim
