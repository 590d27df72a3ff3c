// LocationManager: the app's shared location state. It keeps the last place the app resolved for
// the user (userLocation), which readings taken on the phone are stamped with; none until a place
// is known. May be read and set from any thread.
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace vantaline {

// A resolved place: its postal code and its coordinates, as texts.
struct UserLocation {
  std::string postal;
  std::string latitude;
  std::string longitude;

  friend bool operator==(const UserLocation&, const UserLocation&) = default;
};

class LocationManager {
 public:
  static LocationManager& shared();

  std::optional<UserLocation> userLocation() const;
  void setUserLocation(std::optional<UserLocation> location);

 private:
  LocationManager() = default;
  mutable std::mutex mutex_;
  std::optional<UserLocation> userLocation_;
};

}  // namespace vantaline
