/*
 * Keeps one process-wide place and feeds it from platform callbacks. A delivered location stops
 * further updates, is stored under mutex_ with an empty postal code, and goes to the reverse
 * geocoder, whose answer comes back through applyPlaces. The platform manager, both places and the
 * generation counter share that mutex, which is not recursive, so methods that call each other do
 * so without holding it. Loading the file also installs this object as the place source for
 * readings.
 */
#include "account/LocationManager.h"

#include <cstdio>

#include "analytics/WQAnalytics.h"
#include "data/DataManager.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/location/LocationManager.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace locationmanager {

constexpr const char* kLocationManagerScreen = "DASHBOARD";
constexpr const char* kLocationManagerTag = "LocationManager";
constexpr const char* kLocationManagerLogOperation = "LocationManager: ";

// Six digits after the point, so 51.5 becomes "51.500000". snprintf cuts text that would not fit
// in the 64 bytes, and a coordinate needs far fewer.
std::string sixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

void trackLocationAction(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kLocationManagerScreen, {});
}

}  // namespace locationmanager

LocationManager& LocationManager::shared() {
  // Held (and reachable) for the life of the process: the platform manager keeps its delegate
  // weakly.
  static std::shared_ptr<LocationManager>* manager = [] {
    // The constructor is private, so make_shared cannot reach it. The object must still belong to
    // a shared_ptr, because locationManager() and the geocoder callback rely on shared_from_this()
    // and weak_from_this().
    auto* made = new std::shared_ptr<LocationManager>(new LocationManager);
    LocationManager* raw = made->get();
    platform::testing::registerReset("vantaline.LocationManager", [raw] { raw->reset(); });
    return made;
  }();
  return **manager;
}

void LocationManager::reset() {
  // generation_ keeps counting across a reset, so a geocoder answer asked for before it cannot
  // match a location received after it.
  std::lock_guard lock(mutex_);
  locationManager_.reset();
  currentLocation_.reset();
  userLocation_.reset();
}

std::shared_ptr<platform::location::LocationManager> LocationManager::locationManager() {
  std::lock_guard lock(mutex_);
  // Checking and creating under one lock keeps two threads from each making a platform manager.
  if (!locationManager_)
    locationManager_ = platform::location::LocationManager::create(
        std::static_pointer_cast<platform::location::LocationManagerDelegate>(shared_from_this()));
  return locationManager_;
}

std::optional<platform::location::Location> LocationManager::currentLocation() const {
  std::lock_guard lock(mutex_);
  return currentLocation_;
}

std::optional<UserLocation> LocationManager::userLocation() const {
  std::lock_guard lock(mutex_);
  return userLocation_;
}

void LocationManager::setUserLocation(std::optional<UserLocation> location) {
  std::lock_guard lock(mutex_);
  userLocation_ = std::move(location);
}

void LocationManager::stopUpdatingLocation() {
  locationmanager::trackLocationAction("STOP_UPDATING_LOCATION");
  // This call takes and releases mutex_, so callers must not hold it when they stop updates.
  auto manager = locationManager();
  manager->stopUpdatingLocation();
  bool needsRegions = false;
  // The default database, with the app's record kinds installed.
  DataManager::shared().openDatabaseSynchronously();
  // A database that does not open, or a device query without a result, counts as no proximity
  // identifier, and the delegate is then given up.
  if (auto database = platform::db::Database::open()) {
    auto devices = ConnectedDevice::devices(-1, 1, -1, true, **database);
    for (const auto& device : devices.value_or(std::vector<ConnectedDevice>{}))
      needsRegions = needsRegions || !device.proximityUUID().empty();
  }
  if (!needsRegions)
    manager->setDelegate({});
}

void LocationManager::locationManagerDidChangeAuthorization(
    const std::shared_ptr<platform::location::LocationManager>& manager,
    platform::location::AuthorizationStatus status) {
  using platform::location::AuthorizationStatus;
  // When-in-use posts nothing, since it leads on to the request for always; observers hear of the
  // other three answers.
  switch (status) {
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
    case AuthorizationStatus::authorizedAlways:
      platform::NotificationCenter::defaultCenter().post("locationStatus");
      break;
    case AuthorizationStatus::authorizedWhenInUse:
      manager->requestAlwaysAuthorization();
      break;
    case AuthorizationStatus::notDetermined:
      platform::Log::write(platform::LogLevel::Debug, locationmanager::kLocationManagerTag,
                           "Not determined case");
      break;
    default:
      platform::Log::write(platform::LogLevel::Debug, locationmanager::kLocationManagerTag,
                           "Error");
      break;
  }
  LogManager::addLog(
      locationmanager::kLocationManagerTag,
      "Location authorization status did change to: " + platform::location::toString(status));
}

void LocationManager::locationManagerDidUpdateLocations(
    const std::shared_ptr<platform::location::LocationManager>&,
    const std::vector<platform::location::Location>& locations) {
  if (locations.empty())
    return;
  const platform::location::Location location = locations.front();
  // Stopping comes before the lock below because it takes the same mutex.
  stopUpdatingLocation();
  uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    currentLocation_ = location;
    // The whole value is replaced, so an earlier postal code does not stay beside new coordinates.
    userLocation_ = UserLocation{"", locationmanager::sixDecimals(location.latitude),
                                 locationmanager::sixDecimals(location.longitude)};
    generation = ++generation_;
  }
  // The lock is already released here, so an answer may take it in applyPlaces even if it arrives
  // during the call.
  std::weak_ptr<LocationManager> weak = weak_from_this();
  platform::location::Geocoder().reverseGeocodeLocation(
      location, [weak, generation](const auto& places, const auto& error) {
        if (auto self = weak.lock())
          self->applyPlaces(generation, places, error);
      });
}

void LocationManager::applyPlaces(
    uint64_t generation,
    const std::optional<std::vector<platform::location::Placemark>>& places,
    const std::optional<platform::Error>& error) {
  // On an error the postal code stays as it was and no event is sent; the failure event covers an
  // answer with neither error nor places.
  if (error)
    return;
  if (!places) {
    locationmanager::trackLocationAction("LOCATION_PLACE_FAILURE");
    return;
  }
  locationmanager::trackLocationAction("LOCATION_PLACE_SUCCESS");
  std::lock_guard lock(mutex_);
  // If locations 1 and 2 arrive before the answer for 1, generation_ is 2 and that answer is
  // dropped. The place may also have been cleared in the meantime, by reset() or
  // setUserLocation().
  if (generation != generation_ || !userLocation_)
    return;
  userLocation_->postal =
      places->empty() ? std::string() : places->front().postalCode.value_or(std::string());
}

void LocationManager::locationManagerDidFailWithError(
    const std::shared_ptr<platform::location::LocationManager>&,
    const platform::Error&) {
  locationmanager::trackLocationAction("LOCATION_FAILURE");
  stopUpdatingLocation();
}

// Readings record the place this manager resolved.
const bool userLocationSourceInstalled = [] {
  // The lambda asks for the manager at each call, so it yields the place known then, not one
  // captured at start-up.
  setUserLocationSource([] { return LocationManager::shared().userLocation(); });
  return true;
}();

}  // namespace vantaline
