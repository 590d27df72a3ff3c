#include "account/LocationManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

LocationManager& LocationManager::shared() {
  static LocationManager* manager = [] {
    auto* made = new LocationManager;
    platform::testing::registerReset("vantaline.LocationManager",
                                     [made] { made->setUserLocation(std::nullopt); });
    return made;
  }();
  return *manager;
}

std::optional<UserLocation> LocationManager::userLocation() const {
  std::lock_guard lock(mutex_);
  return userLocation_;
}

void LocationManager::setUserLocation(std::optional<UserLocation> location) {
  std::lock_guard lock(mutex_);
  userLocation_ = std::move(location);
}

}  // namespace vantaline
