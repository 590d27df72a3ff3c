// ConnectedDevicesViewModel: the view model of the connected devices screen; it acts on its
// selected device.
#pragma once

#include <optional>

#include "devices/connectivity/ConnectedDevice.h"

namespace vantaline {

class ConnectedDevicesViewModel {
 public:
  // The selected device.
  std::optional<ConnectedDevice> device;

  // Unpairs the selected device: it leaves automatic transfer and is marked inactive (and
  // unsynced, so the device upload reports the change); a full-offline user's record is deleted
  // instead. Nothing without a selected device or when the database cannot be opened (logged).
  void unpairSelectedDevice();
};

}  // namespace vantaline
