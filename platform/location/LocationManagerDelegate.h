// LocationManagerDelegate: what a location manager tells its delegate about monitored regions.
// and about the app's authorisation and the device's location. Every call arrives on the manager's
// delegate queue; all of them are optional.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/location/BeaconRegion.h"
#include "platform/location/Geocoder.h"

namespace platform::location {

// Declared, not included: LocationManager.h declares the delegate the same way, so neither header
// depends on the other.
class LocationManager;
// The underlying type must match the definition in LocationManager.h, or the code does not
// compile; with it fixed here, the status can be passed by value.
enum class AuthorizationStatus : int32_t;

// The manager holds its delegate weakly, so the program must keep it alive. Empty bodies let a
// delegate override only the calls it needs.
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
  // Comes in place of the start report when the manager was made with no service installed.
  virtual void locationManagerMonitoringDidFailForRegion(const std::shared_ptr<LocationManager>&,
                                                         const BeaconRegion&,
                                                         const Error&) {}
  // Sent for each delivered status, even one equal to the status before.
  virtual void locationManagerDidChangeAuthorization(const std::shared_ptr<LocationManager>&,
                                                     AuthorizationStatus) {}
  // Passes on the list given to deliverLocations() unchanged, so it may be empty.
  virtual void locationManagerDidUpdateLocations(const std::shared_ptr<LocationManager>&,
                                                 const std::vector<Location>&) {}
  virtual void locationManagerDidFailWithError(const std::shared_ptr<LocationManager>&,
                                               const Error&) {}
};

}  // namespace platform::location
