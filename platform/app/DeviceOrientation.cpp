/*
 * Keeps one process-wide orientation and a count of clients that want change notifications, both
 * guarded by a single mutex. The static methods reach them through state(), which builds the
 * record on first use and registers a reset that restores unknown and a count of zero.
 */
#include "platform/app/DeviceOrientation.h"

#include <mutex>

#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"

namespace platform {

namespace deviceorientation {
struct State {
  std::mutex lock;
  DeviceOrientation orientation = DeviceOrientation::unknown;
  int generators = 0;
};
State& state() {
  // The record is never deleted, so it stays usable while other static objects are being destroyed
  // at exit.
  static auto* made = [] {
    auto* s = new State();
    testing::registerReset("platform.DeviceOrientation", [] {
      std::lock_guard guard(state().lock);
      state().orientation = DeviceOrientation::unknown;
      state().generators = 0;
    });
    return s;
  }();
  return *made;
}
}  // namespace deviceorientation

DeviceOrientation DeviceOrientationSensor::orientation() {
  auto& s = deviceorientation::state();
  std::lock_guard guard(s.lock);
  return s.orientation;
}

void DeviceOrientationSensor::setOrientation(DeviceOrientation orientation) {
  auto& s = deviceorientation::state();
  bool post = false;
  {
    std::lock_guard guard(s.lock);
    // A change made while the count is zero is stored silently and is not posted later. Setting
    // portrait over portrait posts nothing either.
    post = s.orientation != orientation && s.generators > 0;
    s.orientation = orientation;
  }
  // Posting waits until the lock is released: an observer that calls orientation() on this thread
  // would otherwise block on the non-recursive mutex.
  if (post)
    NotificationCenter::defaultCenter().post(DeviceOrientationDidChangeNotification);
}

void DeviceOrientationSensor::beginGeneratingDeviceOrientationNotifications() {
  auto& s = deviceorientation::state();
  std::lock_guard guard(s.lock);
  ++s.generators;
}

void DeviceOrientationSensor::endGeneratingDeviceOrientationNotifications() {
  auto& s = deviceorientation::state();
  std::lock_guard guard(s.lock);
  // An end without a matching begin is ignored, so the count never goes negative and the next
  // begin still turns notifications on.
  if (s.generators > 0)
    --s.generators;
}

bool DeviceOrientationSensor::isGeneratingDeviceOrientationNotifications() {
  auto& s = deviceorientation::state();
  std::lock_guard guard(s.lock);
  return s.generators > 0;
}

}  // namespace platform
