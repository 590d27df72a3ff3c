// LocationManagerDelegate: what a location manager tells its delegate about monitored regions.
// Every call arrives on the manager's delegate queue; all of them are optional.
#pragma once

#include <memory>

#include "platform/foundation/Error.h"
#include "platform/location/BeaconRegion.h"

namespace platform::location {

class LocationManager;

class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;

  virtual void locationManagerDidEnterRegion(const std::shared_ptr<LocationManager>&,
                                             const BeaconRegion&) {}
  virtual void locationManagerDidExitRegion(const std::shared_ptr<LocationManager>&,
                                            const BeaconRegion&) {}
  virtual void locationManagerDidDetermineState(const std::shared_ptr<LocationManager>&,
                                                RegionState,
                                                const BeaconRegion&) {}
  virtual void locationManagerDidStartMonitoringForRegion(const std::shared_ptr<LocationManager>&,
                                                          const BeaconRegion&) {}
  virtual void locationManagerMonitoringDidFailForRegion(const std::shared_ptr<LocationManager>&,
                                                         const BeaconRegion&,
                                                         const Error&) {}
};

}  // namespace platform::location
