#include "base/UserLocation.h"

namespace vantaline {

namespace {
std::function<std::optional<UserLocation>()>& userLocationSource() {
  static std::function<std::optional<UserLocation>()> source;
  return source;
}
}  // namespace

std::optional<UserLocation> knownUserLocation() {
  return userLocationSource() ? userLocationSource()() : std::nullopt;
}

void setUserLocationSource(std::function<std::optional<UserLocation>()> source) {
  userLocationSource() = std::move(source);
}

}  // namespace vantaline
