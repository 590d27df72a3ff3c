// MBRTDeviceCreator: makes the session object of a device for its profile: the proprietary
// session, or one of the standard-profile sessions (glucose, blood pressure, pulse oximeter). One
// device keeps one session object while anybody holds it: objects are cached by the device's
// address (the 20 most recently used held by the cache itself); a cached object of another
// profile is replaced.
#pragma once

#include <cstdint>
#include <memory>

namespace velmo {

class MBRTDevice;
class ZKMDevice;

class MBRTDeviceCreator {
 public:
  MBRTDeviceCreator() = delete;

  static constexpr int64_t PROFILE_JLP = 0;
  static constexpr int64_t PROFILE_GLP = 1;
  static constexpr int64_t PROFILE_BLP = 2;
  static constexpr int64_t PROFILE_PLXP = 5;

  // nullptr without a device or for an unknown profile.
  static std::shared_ptr<MBRTDevice> createDevice(int64_t profile,
                                                  const std::shared_ptr<ZKMDevice>& zkmDevice);

  // Fills the access layer's driver table (ZKMDeviceDrivers): the proprietary link driver, the
  // standard-profile driver and the NFC reader's access object. The manager calls it on its first
  // use; code that builds access objects without the manager calls it first. Calling it again
  // changes nothing.
  static void registerDeviceDrivers();
};

}  // namespace velmo
