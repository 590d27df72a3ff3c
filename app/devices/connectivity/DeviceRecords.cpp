#include "devices/connectivity/DeviceRecords.h"

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Registry.h"

namespace vantaline::devices {

void registerRecords(platform::db::Registry& registry) {
  registry.add(ConnectedDevice::sequenceNumberSchema());
  registry.add(ConnectedDevice::schema());
}

}  // namespace vantaline::devices
