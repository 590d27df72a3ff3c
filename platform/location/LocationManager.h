// LocationManager: the application's access to region monitoring. It is made with a delegate
// (held weakly) and a delegate queue (the main queue when none is given); every delegate call
// arrives on that queue. The regions belong to the system's service, not to the manager: they
// stay monitored when the manager goes and a manager made later (after a relaunch) reports them.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/location/BeaconRegion.h"

namespace platform {
class DispatchQueue;
}

namespace platform::location {

class LocationBackend;
class LocationManagerDelegate;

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
};

}  // namespace platform::location
