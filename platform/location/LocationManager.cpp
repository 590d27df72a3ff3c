/*
 * Connects location managers to the installed region service and to their delegates. Requests
 * about regions go straight to the service, whose reports come back through a bridge object;
 * authorisation, locations and failures are fed in through the deliver calls. Both paths end in
 * post(), which runs the delegate call on the manager's queue. A manager must be made by create(),
 * because the bridge and post() need it to be owned by a shared_ptr.
 */
#include "platform/location/LocationManager.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/location/LocationBackend.h"
#include "platform/location/LocationManagerDelegate.h"
#include "platform/testing/Reset.h"

namespace platform::location {

namespace {
struct Installed {
  std::mutex mutex;
  std::shared_ptr<LocationBackend> backend;
};

Installed& installedBackend() {
  static auto* installed = [] {
    // Never deleted, so the reset handler's pointer stays valid and managers can still ask for the
    // service while the process shuts down.
    auto* i = new Installed;
    testing::registerReset("platform.location.backend", [i] {
      std::lock_guard lock(i->mutex);
      i->backend.reset();
    });
    return i;
  }();
  return *installed;
}

// The error domain and code the platform uses for region monitoring it cannot do.
constexpr const char* kErrorDomain = "kCLErrorDomain";
constexpr int64_t kRegionMonitoringUnavailable = 5;
}  // namespace

std::shared_ptr<LocationBackend> LocationBackend::installed() {
  auto& i = installedBackend();
  std::lock_guard lock(i.mutex);
  // The caller gets shared ownership, so a service removed by install(nullptr) lives on while a
  // manager uses it.
  return i.backend;
}

void LocationBackend::install(std::shared_ptr<LocationBackend> backend) {
  auto& i = installedBackend();
  std::lock_guard lock(i.mutex);
  i.backend = std::move(backend);
}

// Receives the service's reports and forwards them to the manager's delegate queue.
class LocationManager::Bridge : public LocationBackendClient {
 public:
  explicit Bridge(std::weak_ptr<LocationManager> owner) : owner_(std::move(owner)) {}

  void backendDidStartMonitoring(const BeaconRegion& region) override {
    // The region is captured by value because the delegate call runs later, when the service's
    // reference may no longer be valid.
    forward([region](const auto& m, const auto& d) {
      d->locationManagerDidStartMonitoringForRegion(m, region);
    });
  }
  void backendDidEnterRegion(const BeaconRegion& region) override {
    forward(
        [region](const auto& m, const auto& d) { d->locationManagerDidEnterRegion(m, region); });
  }
  void backendDidExitRegion(const BeaconRegion& region) override {
    forward([region](const auto& m, const auto& d) { d->locationManagerDidExitRegion(m, region); });
  }
  void backendDidDetermineState(RegionState state, const BeaconRegion& region) override {
    forward([state, region](const auto& m, const auto& d) {
      d->locationManagerDidDetermineState(m, state, region);
    });
  }

 private:
  template <class F>
  void forward(F work) {
    if (auto m = owner_.lock())
      m->post(std::move(work));
  }
  // Weak because the manager owns the bridge; a strong pointer here would form a cycle and neither
  // would be freed. Reports that arrive after the manager has gone are dropped.
  std::weak_ptr<LocationManager> owner_;
};

std::shared_ptr<LocationManager> LocationManager::create(
    std::weak_ptr<LocationManagerDelegate> delegate,
    std::shared_ptr<DispatchQueue> queue) {
  std::shared_ptr<LocationManager> manager(
      new LocationManager(std::move(delegate), queue ? std::move(queue) : DispatchQueue::main()));
  // Done here and not in the constructor, where no shared_ptr owns the manager yet. It also has to
  // come before addClient(), which is handed the bridge.
  manager->bridge_ = std::make_shared<Bridge>(manager);
  // Taken once and kept: a service installed later does not reach this manager. Since backend_ is
  // not changed after create(), the region methods read it without the mutex.
  manager->backend_ = LocationBackend::installed();
  if (manager->backend_)
    manager->backend_->addClient(manager->bridge_);
  return manager;
}

LocationManager::LocationManager(std::weak_ptr<LocationManagerDelegate> delegate,
                                 std::shared_ptr<DispatchQueue> queue)
    : queue_(std::move(queue)), delegate_(std::move(delegate)) {}

LocationManager::~LocationManager() = default;

std::shared_ptr<LocationManagerDelegate> LocationManager::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

void LocationManager::post(
    std::function<void(const std::shared_ptr<LocationManager>&,
                       const std::shared_ptr<LocationManagerDelegate>&)> work) {
  // A queued report does not keep the manager alive; if it is gone when the block runs, the report
  // is dropped.
  std::weak_ptr<LocationManager> weak = weak_from_this();
  queue_->async([weak, work = std::move(work)] {
    auto self = weak.lock();
    if (!self)
      return;
    // The delegate is looked up when the block runs, so a report already queued goes to a delegate
    // set in the meantime. delegate() releases the mutex before returning, so the delegate may
    // call any method of the manager, setDelegate() included.
    if (auto d = self->delegate())
      work(self, d);
  });
}

void LocationManager::startMonitoringForRegion(const BeaconRegion& region) {
  // Without a service only a start is reported as failed, with code 5, and through the queue, not
  // inside this call. Stops and state requests then do nothing.
  if (!backend_) {
    post([region](const auto& m, const auto& d) {
      d->locationManagerMonitoringDidFailForRegion(
          m, region, Error(kErrorDomain, kRegionMonitoringUnavailable));
    });
    return;
  }
  backend_->startMonitoring(region);
}

void LocationManager::stopMonitoringForRegion(const BeaconRegion& region) {
  if (backend_)
    backend_->stopMonitoring(region.identifier);
}

void LocationManager::requestStateForRegion(const BeaconRegion& region) {
  if (backend_)
    backend_->requestState(region.identifier);
}

std::vector<BeaconRegion> LocationManager::monitoredRegions() const {
  return backend_ ? backend_->monitoredRegions() : std::vector<BeaconRegion>{};
}

std::string toString(AuthorizationStatus status) {
  switch (status) {
    case AuthorizationStatus::notDetermined:
      return "notDetermined";
    case AuthorizationStatus::restricted:
      return "restricted";
    case AuthorizationStatus::denied:
      return "denied";
    case AuthorizationStatus::authorizedAlways:
      return "authorizedAlways";
    case AuthorizationStatus::authorizedWhenInUse:
      return "authorizedWhenInUse";
  }
  // Reached only by a value outside the enumeration, such as 9 cast to it. Leaving out a default
  // case lets the compiler warn when a new status is not handled.
  return "unknown";
}

AuthorizationStatus LocationManager::authorizationStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void LocationManager::requestWhenInUseAuthorization() {
  std::lock_guard lock(mutex_);
  // Recorded even when no prompt appears: with the status denied, requestedAuthorization() gives
  // authorizedWhenInUse while shownPrompt() stays empty.
  requested_ = AuthorizationStatus::authorizedWhenInUse;
  if (!prompt_ && status_ == AuthorizationStatus::notDetermined)
    prompt_ = AuthorizationStatus::authorizedWhenInUse;
}

void LocationManager::requestAlwaysAuthorization() {
  std::lock_guard lock(mutex_);
  requested_ = AuthorizationStatus::authorizedAlways;
  // An upgrade from when-in-use asks again, but a prompt already up is not replaced: asking for
  // always during a when-in-use prompt changes requested_ and leaves prompt_ as it was.
  if (!prompt_ && (status_ == AuthorizationStatus::notDetermined ||
                   status_ == AuthorizationStatus::authorizedWhenInUse))
    prompt_ = AuthorizationStatus::authorizedAlways;
}

std::optional<AuthorizationStatus> LocationManager::shownPrompt() const {
  std::lock_guard lock(mutex_);
  return prompt_;
}

bool LocationManager::answerPrompt(AuthorizationStatus answer) {
  {
    std::lock_guard lock(mutex_);
    if (!prompt_)
      return false;
    // Cleared under the same lock as the test, so of two answers given at once only one is
    // accepted and the other returns false.
    prompt_.reset();
  }
  // Called after the lock is released, because it takes the same non-recursive mutex.
  deliverAuthorizationStatus(answer);
  return true;
}

AuthorizationStatus LocationManager::requestedAuthorization() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

void LocationManager::startUpdatingLocation() {
  std::lock_guard lock(mutex_);
  // Only a record of the request: deliverLocations() reports locations whether or not this is set.
  updating_ = true;
}

void LocationManager::stopUpdatingLocation() {
  std::lock_guard lock(mutex_);
  updating_ = false;
}

bool LocationManager::isUpdatingLocation() const {
  std::lock_guard lock(mutex_);
  return updating_;
}

void LocationManager::deliverAuthorizationStatus(AuthorizationStatus status) {
  {
    std::lock_guard lock(mutex_);
    // Stored before the report is queued, so the delegate does not find an older status. After two
    // quick changes, denied then authorizedAlways, the first call still passes denied although
    // authorizationStatus() may already return authorizedAlways.
    status_ = status;
  }
  post([status](const auto& m, const auto& d) {
    d->locationManagerDidChangeAuthorization(m, status);
  });
}

void LocationManager::deliverLocations(std::vector<Location> locations) {
  post([locations = std::move(locations)](const auto& m, const auto& d) {
    d->locationManagerDidUpdateLocations(m, locations);
  });
}

void LocationManager::deliverFailure(Error error) {
  post([error = std::move(error)](const auto& m, const auto& d) {
    d->locationManagerDidFailWithError(m, error);
  });
}

}  // namespace platform::location
