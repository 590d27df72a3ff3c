// LocationBackend: the system's region-monitoring service behind every LocationManager of the
// process. It keeps the monitored regions itself, so they outlive the managers that registered
// them (and, on a phone, the application's process): a manager made after a relaunch finds them
// in monitoredRegions() and hears their crossings. Reports go to every registered client, from
// any thread. With none installed, managers report each start of monitoring as a failure.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/location/BeaconRegion.h"

namespace platform::location {

class LocationBackendClient {
 public:
  virtual ~LocationBackendClient() = default;
  virtual void backendDidStartMonitoring(const BeaconRegion& region) = 0;
  virtual void backendDidEnterRegion(const BeaconRegion& region) = 0;
  virtual void backendDidExitRegion(const BeaconRegion& region) = 0;
  virtual void backendDidDetermineState(RegionState state, const BeaconRegion& region) = 0;
};

class LocationBackend {
 public:
  virtual ~LocationBackend() = default;

  virtual void addClient(std::weak_ptr<LocationBackendClient> client) = 0;
  // Replaces a region with the same identifier; reports the start and then the region's state.
  virtual void startMonitoring(const BeaconRegion& region) = 0;
  // Unknown identifiers are ignored.
  virtual void stopMonitoring(const std::string& identifier) = 0;
  virtual std::vector<BeaconRegion> monitoredRegions() const = 0;
  // Reports the region's current state to the clients.
  virtual void requestState(const std::string& identifier) = 0;

  // The installed service, or nullptr.
  static std::shared_ptr<LocationBackend> installed();
  // Installs the service for managers made from now on; nullptr removes it. Tests' resetAll()
  // removes it too.
  static void install(std::shared_ptr<LocationBackend> backend);
};

}  // namespace platform::location
