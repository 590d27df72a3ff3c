/*
 * Tracks which beacons are present and which regions are monitored, and tells registered clients
 * when a region's state changes. Each monitored region keeps its last known state, and
 * setBeaconPresent compares a fresh result with it to find crossings. Shared data is read and
 * changed under one mutex, while client callbacks run after it is released, from copies taken
 * under the lock.
 */
#include "sim/radio/SimulatedBeaconSpace.h"

namespace sim {

using platform::location::BeaconRegion;
using platform::location::LocationBackendClient;
using platform::location::RegionState;

std::shared_ptr<SimulatedBeaconSpace> SimulatedBeaconSpace::create() {
  // The constructor is private, which rules out make_shared; going through create also guarantees
  // the shared owner that shared_from_this needs in install.
  return std::shared_ptr<SimulatedBeaconSpace>(new SimulatedBeaconSpace());
}

void SimulatedBeaconSpace::install() {
  platform::location::LocationBackend::install(shared_from_this());
}

std::vector<std::shared_ptr<LocationBackendClient>> SimulatedBeaconSpace::clients() {
  std::vector<std::shared_ptr<LocationBackendClient>> live;
  // One pass both drops expired clients and collects strong references to the rest, which keep
  // them alive through callbacks made after the lock is gone.
  std::erase_if(clients_, [&live](const auto& weak) {
    auto c = weak.lock();
    if (c)
      live.push_back(c);
    return !c;
  });
  return live;
}

RegionState SimulatedBeaconSpace::stateOf(const BeaconRegion& region) const {
  // One matching beacon is enough, so a region with two beacons inside stays Inside when one of
  // them leaves.
  for (const auto& [uuid, major, minor] : present_) {
    if (region.contains(uuid, major, minor))
      return RegionState::Inside;
  }
  return RegionState::Outside;
}

void SimulatedBeaconSpace::addClient(std::weak_ptr<LocationBackendClient> client) {
  std::lock_guard lock(mutex_);
  clients_.push_back(std::move(client));
}

void SimulatedBeaconSpace::startMonitoring(const BeaconRegion& region) {
  RegionState state;
  std::vector<std::shared_ptr<LocationBackendClient>> to;
  {
    std::lock_guard lock(mutex_);
    state = stateOf(region);
    // This state is the baseline for later crossings; a region with the same identifier is
    // replaced.
    regions_[region.identifier] = Monitored{region, state};
    to = clients();
  }
  // The mutex is not recursive, so a client that calls back into this object from here would
  // deadlock if it were still held.
  for (const auto& c : to) {
    c->backendDidStartMonitoring(region);
    c->backendDidDetermineState(state, region);
  }
}

void SimulatedBeaconSpace::stopMonitoring(const std::string& identifier) {
  std::lock_guard lock(mutex_);
  regions_.erase(identifier);
}

std::vector<BeaconRegion> SimulatedBeaconSpace::monitoredRegions() const {
  std::lock_guard lock(mutex_);
  std::vector<BeaconRegion> out;
  for (const auto& [id, m] : regions_)
    out.push_back(m.region);
  return out;
}

void SimulatedBeaconSpace::requestState(const std::string& identifier) {
  std::optional<Monitored> m;
  std::vector<std::shared_ptr<LocationBackendClient>> to;
  {
    std::lock_guard lock(mutex_);
    auto it = regions_.find(identifier);
    if (it == regions_.end())
      return;
    // The stored state is current, since setBeaconPresent refreshes it on each change. An unknown
    // identifier gets no callback.
    m = it->second;
    to = clients();
  }
  for (const auto& c : to)
    c->backendDidDetermineState(m->state, m->region);
}

void SimulatedBeaconSpace::setBeaconPresent(const platform::UUID& proximityUUID,
                                            uint16_t major,
                                            uint16_t minor,
                                            bool present) {
  std::vector<Monitored> changed;
  std::vector<std::shared_ptr<LocationBackendClient>> to;
  {
    std::lock_guard lock(mutex_);
    if (present)
      present_.insert({proximityUUID, major, minor});
    else
      present_.erase({proximityUUID, major, minor});
    for (auto& [id, m] : regions_) {
      RegionState now = stateOf(m.region);
      if (now != m.state) {
        m.state = now;
        // Copied after the update, so the callbacks below see the new state. Repeating a beacon
        // that is already present changes no state and reports nothing.
        changed.push_back(m);
      }
    }
    to = clients();
  }
  for (const auto& m : changed) {
    for (const auto& c : to) {
      // The notify flags hold back only the enter and exit calls; the state report goes out
      // regardless.
      if (m.state == RegionState::Inside && m.region.notifyOnEntry)
        c->backendDidEnterRegion(m.region);
      if (m.state == RegionState::Outside && m.region.notifyOnExit)
        c->backendDidExitRegion(m.region);
      c->backendDidDetermineState(m.state, m.region);
    }
  }
}

}  // namespace sim
