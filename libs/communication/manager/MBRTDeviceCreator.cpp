/*
 * Turns an access-layer device and a profile number into a session object, reusing the session
 * made earlier for the same address when its class fits the profile. One process-wide state holds
 * the lock and the cache, which is built on first use and dropped by the test reset. A request
 * looks the address up, keeps or replaces what it finds and stores the result under that address
 * again, all under the lock.
 */
#include "manager/MBRTDeviceCreator.h"

#include <mutex>
#include <vector>

#include "access/ZKMDevice.h"
#include "api/MBRTDevice.h"
#include "ble/WeakReferenceCache.h"
#include "link/ZKMBleJlpDevice.h"
#include "nfc/ZKMPaSoRiDevice.h"
#include "platform/testing/Reset.h"
#include "session/MBRTJlpDevice.h"
#include "stp/ZKMBleStpDevice.h"
#include "stpsession/MBRTBlpDevice.h"
#include "stpsession/MBRTGlpDevice.h"
#include "stpsession/MBRTPlxpDevice.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {
constexpr const char* kMBRTDeviceCreatorTag = "MBRTDeviceCreator";

struct CreatorState {
  std::recursive_mutex lock;
  std::unique_ptr<WeakReferenceCache<MBRTDevice>> cache;
};

CreatorState& state() {
  static auto* s = [] {
    auto* st = new CreatorState;
    platform::testing::registerReset("velmo.MBRTDeviceCreator", [st] {
      // Declared outside the inner block so that the cache and the sessions it holds are destroyed
      // after the lock is free.
      std::unique_ptr<WeakReferenceCache<MBRTDevice>> old;
      {
        std::lock_guard lock(st->lock);
        old = std::move(st->cache);
      }
    });
    return st;
  }();
  return *s;
}

// A null cached pointer fails the cast just like a session of another class, so a cache miss and a
// change of profile both end in T::create.
template <class T>
std::shared_ptr<MBRTDevice> reuseOrMake(const std::shared_ptr<MBRTDevice>& cached,
                                        const std::shared_ptr<ZKMDevice>& device,
                                        const char* message) {
  if (std::dynamic_pointer_cast<T>(cached))
    return cached;
  MBRTDebugLog::i(kMBRTDeviceCreatorTag, "createDevice", __LINE__, {message});
  return T::create(device);
}
}  // namespace

void MBRTDeviceCreator::registerDeviceDrivers() {
  ZKMBleJlpDevice::registerDriver();
  ZKMBleStpDevice::registerDriver();
  ZKMPaSoRiDevice::registerDevice();
}

std::shared_ptr<MBRTDevice> MBRTDeviceCreator::createDevice(
    int64_t profile,
    const std::shared_ptr<ZKMDevice>& zkmDevice) {
  auto& s = state();
  // Must stay above the lock guard: locals are destroyed in reverse order, so the lock goes first
  // and session destructors run without it.
  std::vector<std::shared_ptr<MBRTDevice>> released;  // let go after the lock
  std::shared_ptr<MBRTDevice> made;
  std::lock_guard lock(s.lock);
  MBRTDebugLog::v(kMBRTDeviceCreatorTag, "createDevice", __LINE__, {"profile=", profile});
  if (!zkmDevice) {
    MBRTDebugLog::w(kMBRTDeviceCreatorTag, "createDevice", __LINE__, {"illegal argument"});
    return nullptr;
  }
  if (!s.cache)
    s.cache = std::make_unique<WeakReferenceCache<MBRTDevice>>(20);
  const std::string address = zkmDevice->getDeviceAddress();
  std::shared_ptr<MBRTDevice> cached = s.cache->get(address, &released);
  switch (profile) {
    case PROFILE_JLP:
      made = reuseOrMake<MBRTJlpDevice>(cached, zkmDevice, "Create MBRTJlpDevice.");
      break;
    case PROFILE_GLP:
      made = reuseOrMake<MBRTGlpDevice>(cached, zkmDevice, "Create MBRTGlpDevice.");
      break;
    case PROFILE_BLP:
      made = reuseOrMake<MBRTBlpDevice>(cached, zkmDevice, "Create MBRTBlpDevice.");
      break;
    case PROFILE_PLXP:
      made = reuseOrMake<MBRTPlxpDevice>(cached, zkmDevice, "Create MBRTPlxpDevice.");
      break;
    // Leaves before the put below, so an unknown profile does not disturb the session cached for
    // the address.
    default:
      MBRTDebugLog::w(kMBRTDeviceCreatorTag, "createDevice", __LINE__,
                      {"profile(", profile, ") is not exist."});
      return nullptr;
  }
  s.cache->put(address, made, &released);
  return made;
}

}  // namespace velmo
