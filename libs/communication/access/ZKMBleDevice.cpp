#include "access/ZKMBleDevice.h"

#include <mutex>

#include "ble/BLEDevice.h"
#include "ble/WeakReferenceCache.h"
#include "platform/dispatch/Clock.h"
#include "platform/testing/Reset.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {

struct Factory {
  std::recursive_mutex lock;
  std::unique_ptr<WeakReferenceCache<ZKMDevice>> cache;
};

Factory& factory() {
  static Factory* f = [] {
    auto* made = new Factory();
    platform::testing::registerReset("velmo.ZKMBleDevice", [made] {
      std::lock_guard lock(made->lock);
      made->cache.reset();
    });
    return made;
  }();
  return *f;
}

}  // namespace

std::shared_ptr<ZKMDevice> ZKMBleDevice::createZKMBleDevice(
    const std::shared_ptr<BLEDevice>& bleDevice) {
  Factory& f = factory();
  std::lock_guard lock(f.lock);
  if (!bleDevice) {
    ZKMDebugLog::d("ZKMBleDevice", "createZKMBleDevice", 3, {"bleDevice is null."});
    return nullptr;
  }
  if (!f.cache)
    f.cache = std::make_unique<WeakReferenceCache<ZKMDevice>>(20);
  const std::string identifier = bleDevice->getUUID();
  if (auto cached = f.cache->get(identifier)) {
    ZKMDebugLog::d("ZKMBleDevice", "createZKMBleDevice", 3,
                   {"reuse ZKMBleDevice(" + identifier + ")"});
    return cached;
  }
  ZKMDebugLog::i("ZKMBleDevice", "createZKMBleDevice", 3, {"new ZKMBleDevice(" + identifier + ")"});
  auto device = std::make_shared<ZKMBleDevice>(bleDevice);
  f.cache->put(identifier, device);
  platform::Clock::sleepFor(1.0);
  return device;
}

ZKMBleDevice::ZKMBleDevice(std::shared_ptr<BLEDevice> bleDevice)
    : mBleDevice_(std::move(bleDevice)) {
  mTag = "ZKMBleDevice(" + (mBleDevice_ ? mBleDevice_->getUUID() : std::string("null")) + ")";
}

std::string ZKMBleDevice::getDeviceAddress() const {
  return mBleDevice_ ? mBleDevice_->getUUID() : std::string();
}

}  // namespace velmo
