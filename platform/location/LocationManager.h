// LocationManager: the application's access to region monitoring. It is made with a delegate
// (held weakly) and a delegate queue (the main queue when none is given); every delegate call
// arrives on that queue. The regions belong to the system's service, not to the manager: they
// stay monitored when the manager goes and a manager made later (after a relaunch) reports them.
// It also carries the app's location authorisation and the locations the system delivers: on this
// platform the system's side (a change of authorisation, delivered locations, a failure) is fed
// by the program through the deliver calls, and the requests it makes are recorded. A request that
// can change the authorisation puts up the system's permission prompt, which stays up until the
// program answers it as the user would.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/location/BeaconRegion.h"
#include "platform/location/Geocoder.h"

namespace platform {
class DispatchQueue;
}

namespace platform::location {

class LocationBackend;
class LocationManagerDelegate;

// The app's location authorisation, in the platform's numbering.
enum class AuthorizationStatus : int32_t {
  notDetermined = 0,
  restricted = 1,
  denied = 2,
  authorizedAlways = 3,
  authorizedWhenInUse = 4,
};
std::string toString(AuthorizationStatus status);

class LocationManager : public Object, public std::enable_shared_from_this<LocationManager> {
 public:
  static std::shared_ptr<LocationManager> create(std::weak_ptr<LocationManagerDelegate> delegate,
                                                 std::shared_ptr<DispatchQueue> queue = nullptr);
  ~LocationManager() override;

  std::shared_ptr<LocationManagerDelegate> delegate() const;
  void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);

  void startMonitoringForRegion(const BeaconRegion& region);
  void stopMonitoringForRegion(const BeaconRegion& region);
  void requestStateForRegion(const BeaconRegion& region);
  std::vector<BeaconRegion> monitoredRegions() const;

  AuthorizationStatus authorizationStatus() const;
  void requestWhenInUseAuthorization();
  void requestAlwaysAuthorization();
  // The last authorisation asked for (notDetermined when none was).
  AuthorizationStatus requestedAuthorization() const;
  // The authorisation the system's prompt asks for while one is up. When-in-use is asked while
  // the authorisation is not determined; always while it is not determined or only while in use.
  // Any other request, or one made while a prompt is up, shows nothing.
  std::optional<AuthorizationStatus> shownPrompt() const;
  // The user's answer to the prompt up: it goes, and the answer becomes the authorisation, reported
  // as deliverAuthorizationStatus() reports it. False (and nothing changes) when no prompt is up.
  bool answerPrompt(AuthorizationStatus answer);
  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdatingLocation() const;

  // The system's side: a new authorisation, reported to the delegate; locations delivered; a
  // failure to locate. Each report reaches the delegate on its queue.
  void deliverAuthorizationStatus(AuthorizationStatus status);
  void deliverLocations(std::vector<Location> locations);
  void deliverFailure(Error error);

  std::string description() const override { return "<LocationManager>"; }

 private:
  class Bridge;
  LocationManager(std::weak_ptr<LocationManagerDelegate> delegate,
                  std::shared_ptr<DispatchQueue> queue);
  void post(std::function<void(const std::shared_ptr<LocationManager>&,
                               const std::shared_ptr<LocationManagerDelegate>&)> work);

  const std::shared_ptr<DispatchQueue> queue_;
  std::shared_ptr<Bridge> bridge_;
  std::shared_ptr<LocationBackend> backend_;
  mutable std::mutex mutex_;
  std::weak_ptr<LocationManagerDelegate> delegate_;
  AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
  AuthorizationStatus requested_ = AuthorizationStatus::notDetermined;
  std::optional<AuthorizationStatus> prompt_;
  bool updating_ = false;
};

}  // namespace platform::location
