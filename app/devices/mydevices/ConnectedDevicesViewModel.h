// ConnectedDevicesViewModel: the connected-devices screen's model of the selected device.
// unpairSelectedDevice() stops the device's automatic transfer and marks its record inactive and
// unsynchronised (the cloud learns of it with the next device upload); a full-offline user's
// record is deleted instead.
#pragma once

#include <optional>

#include "devices/connectivity/ConnectedDevice.h"

namespace vantaline {

class ConnectedDevicesViewModel {
 public:
  // The device the operations act on.
  std::optional<ConnectedDevice> device;

  // Stops the device's automatic transfer, turns it off on the record and marks the record
  // removed (deletes it for a full-offline user). Nothing without a device; a database that
  // cannot be opened is logged.
  void unpairSelectedDevice();
  // The weight-reading filter bound to the device. No device keeps such a filter yet, so there is
  // nothing to reset.
  void resetWeightFilterOfDevice() {}
};

}  // namespace vantaline
