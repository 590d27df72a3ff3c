// BluetoothBackend: the process's Bluetooth stack, which makes one CentralBackend per central.
// Which stack serves the process is chosen once at start-up (or by a test) with install(); with
// none installed, every central reports Bluetooth as unsupported.
//
// A backend over the system's Bluetooth daemon (BlueZ, over D-Bus) fits behind the same calls:
// one adapter object gives the power state (Powered, and the adapter's absence for unsupported);
// scans map to discovery with a UUID filter (duplicates filtered per scan start by the backend);
// devices' object paths map to stable identifiers kept in a table of its own, and GATT service,
// characteristic and descriptor objects to attribute handles; reads, writes (with or without
// response), StartNotify/StopNotify and the PropertiesChanged signals map to the client calls;
// D-Bus errors map to the two Bluetooth error domains. It would run its D-Bus connection on its
// own thread and report through CentralBackendClient as the simulated radio does.
#pragma once

#include <memory>

#include "platform/bluetooth/CentralBackend.h"

namespace platform::bluetooth {

class BluetoothBackend {
 public:
  virtual ~BluetoothBackend() = default;
  virtual std::shared_ptr<CentralBackend> makeCentral(std::weak_ptr<CentralBackendClient> client,
                                                      const CentralManagerOptions& options) = 0;
  // The application's permission to use Bluetooth. A stack without a permission of its own (the
  // system's daemon on Linux) allows always.
  virtual ManagerAuthorization authorization() const { return ManagerAuthorization::AllowedAlways; }

  // The installed stack, or nullptr.
  static std::shared_ptr<BluetoothBackend> installed();
  // Installs the stack for centrals made from now on; nullptr removes it. Tests' resetAll()
  // removes it too.
  static void install(std::shared_ptr<BluetoothBackend> backend);
};

}  // namespace platform::bluetooth
