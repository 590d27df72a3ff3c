// ZKMBleDevice: the device access object of one Bluetooth LE device, wrapping its BLE session.
// Objects are made only by createZKMBleDevice, which keeps one object per device identifier.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "access/ZKMDevice.h"

namespace velmo {

class BLEDevice;

class ZKMBleDevice : public ZKMDevice {
 public:
  // The object of this session's device: the cached one, or a new one after a 1 s settling wait
  // (on the platform clock). nullptr without a session.
  static std::shared_ptr<ZKMDevice> createZKMBleDevice(const std::shared_ptr<BLEDevice>& bleDevice);

  explicit ZKMBleDevice(std::shared_ptr<BLEDevice> bleDevice);

  int64_t getDeviceState() const override { return mZkmConnectionState.load(); }
  std::string getDeviceAddress() const override;
  const std::shared_ptr<BLEDevice>& mBleDevice() const { return mBleDevice_; }

  std::string description() const override { return mTag; }

 private:
  std::shared_ptr<BLEDevice> mBleDevice_;
  std::atomic<int64_t> mZkmConnectionState{0};
  std::string mTag;
};

}  // namespace velmo
