// LocationManager: the app's shared location state. It owns the app's platform location manager
// and is its delegate: a change to when-in-use authorisation asks for always; always, restricted
// and denied post "locationStatus". It never starts location updates itself; when the platform
// delivers locations, the first one becomes currentLocation and a new userLocation with its
// coordinates ("%f"), whose postal code the reverse geocoder fills in later. After a location or
// a failure it stops updates and gives up the delegate role unless one of this app's active
// devices carries a proximity identifier. userLocation stays empty until a place is known and
// may be read and set from any thread; delegate calls arrive on the main queue.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/UserLocation.h"
#include "platform/location/LocationManagerDelegate.h"

namespace platform::location {
class LocationManager;
}

namespace vantaline {

class LocationManager : public platform::location::LocationManagerDelegate,
                        public std::enable_shared_from_this<LocationManager> {
 public:
  static LocationManager& shared();

  // The platform location manager, made (with this object as its delegate) on first use.
  std::shared_ptr<platform::location::LocationManager> locationManager();
  std::optional<platform::location::Location> currentLocation() const;
  std::optional<UserLocation> userLocation() const;
  void setUserLocation(std::optional<UserLocation> location);

  // Stops updates; keeps the delegate role only while a registered device of this app has a
  // proximity identifier.
  void stopUpdatingLocation();

  void locationManagerDidChangeAuthorization(
      const std::shared_ptr<platform::location::LocationManager>& manager,
      platform::location::AuthorizationStatus status) override;
  void locationManagerDidUpdateLocations(
      const std::shared_ptr<platform::location::LocationManager>& manager,
      const std::vector<platform::location::Location>& locations) override;
  void locationManagerDidFailWithError(
      const std::shared_ptr<platform::location::LocationManager>& manager,
      const platform::Error& error) override;

 private:
  LocationManager() = default;
  void reset();
  void applyPlaces(uint64_t generation,
                   const std::optional<std::vector<platform::location::Placemark>>& places,
                   const std::optional<platform::Error>& error);

  mutable std::mutex mutex_;
  std::shared_ptr<platform::location::LocationManager> locationManager_;
  std::optional<platform::location::Location> currentLocation_;
  std::optional<UserLocation> userLocation_;
  // Counts the locations received, so a late geocoder answer fills only its own place.
  uint64_t generation_ = 0;
};

}  // namespace vantaline
