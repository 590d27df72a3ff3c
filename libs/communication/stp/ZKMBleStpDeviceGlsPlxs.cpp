// The glucose and pulse-oximeter drivers of the standard-profile link device.
#include "stp/ZKMBleStpDevice.h"

namespace velmo {

void ZKMBleStpDevice::takeGlsPlxsDrivers(ZKMBleStpDevice&, Drivers&, bool, bool) {}

bool ZKMBleStpDevice::startGls(const Drivers&,
                               bool,
                               int32_t,
                               const std::shared_ptr<ZKMBleDevice>&) {
  return false;
}

bool ZKMBleStpDevice::startPlxs(const Drivers&, int, const std::shared_ptr<ZKMBleDevice>&) {
  return false;
}

}  // namespace velmo
