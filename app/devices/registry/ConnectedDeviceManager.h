// ConnectedDeviceManager: the user's paired devices and their automatic transfer. So far it keeps
// the devices skipped while moving devices over from the older app.
#pragma once

#include "platform/foundation/Value.h"

namespace vantaline {

class ConnectedDeviceManager {
 public:
  static ConnectedDeviceManager& shared();

  platform::Array skippedMigratedDevices;
};

}  // namespace vantaline
