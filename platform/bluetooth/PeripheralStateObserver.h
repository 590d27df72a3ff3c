// PeripheralStateObserver: an observer of a peripheral's connection state (the platform's
// key-value observation of "state" with its initial and new values). It is added to a peripheral
// under a context token of the observer's choosing, which comes back with every report so that
// the observer can tell its own observations apart. The current state is reported at once, on
// the adding thread, before the add returns; every later change on the thread that makes it,
// after the change. The peripheral holds the observer weakly.
#pragma once

#include <memory>

#include "platform/bluetooth/BluetoothTypes.h"

namespace platform::bluetooth {

class Peripheral;

class PeripheralStateObserver {
 public:
  virtual ~PeripheralStateObserver() = default;

  virtual void observePeripheralState(const std::shared_ptr<Peripheral>& peripheral,
                                      PeripheralState state,
                                      const void* context) = 0;
};

}  // namespace platform::bluetooth
