// BluetoothBackend: the process's Bluetooth stack, which makes one CentralBackend per central.
// Which stack serves the process is chosen once at start-up (or by a test) with install(); with
// none installed, every central reports Bluetooth as unsupported.
#pragma once

#include <memory>

#include "platform/bluetooth/CentralBackend.h"

namespace platform::bluetooth {

class BluetoothBackend {
 public:
  virtual ~BluetoothBackend() = default;
  virtual std::shared_ptr<CentralBackend> makeCentral(std::weak_ptr<CentralBackendClient> client,
                                                      const CentralManagerOptions& options) = 0;

  // The installed stack, or nullptr.
  static std::shared_ptr<BluetoothBackend> installed();
  // Installs the stack for centrals made from now on; nullptr removes it. Tests' resetAll()
  // removes it too.
  static void install(std::shared_ptr<BluetoothBackend> backend);
};

}  // namespace platform::bluetooth
