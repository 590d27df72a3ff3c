// The user's place as the location manager last resolved it, for the readings that record where
// they were taken. The location manager answers as the library loads; until then no place is
// known.
#pragma once

#include <functional>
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

// The last resolved place; none until one is known.
std::optional<UserLocation> knownUserLocation();
void setUserLocationSource(std::function<std::optional<UserLocation>()> source);

}  // namespace vantaline
