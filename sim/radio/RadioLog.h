// RadioLog: what the centrals asked of the simulated radio, time-stamped on the installed clock,
// so tests can assert the exact requests and their order: scans, connects, cancels, discovery,
// reads, writes (with the bytes) and subscriptions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/UUID.h"

namespace sim {

struct RadioLogEntry {
  platform::MonotonicTime time{};
  int central = 0;  // 1 for the first central made on the radio, 2 for the next, ...
  // "scan", "stopScan", "retrieve", "connect", "cancelConnection", "discoverServices",
  // "discoverIncludedServices", "discoverCharacteristics", "discoverDescriptors", "read",
  // "write", "writeWithoutResponse", "setNotify", "readDescriptor", "writeDescriptor", and
  // "powerAlert" when a central made with that option found Bluetooth off.
  std::string operation;
  std::optional<platform::UUID> peripheral;
  // The attribute's type (characteristic or descriptor; the service for service requests).
  std::optional<platform::bluetooth::BluetoothUUID> attribute;
  platform::Data data;   // bytes written; for setNotify 01 (on) or 00 (off)
  bool accepted = true;  // false: refused (powered off, not connected, unknown attribute)
};

}  // namespace sim
