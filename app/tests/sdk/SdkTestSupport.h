// Test support for the device SDK: reaching a session's device on the manager's queue, as its
// states do.
#pragma once

#include <memory>
#include <string>

#include "devices/sdk/ZKMDevice.h"
#include "devices/sdk/ZKMDeviceManager.h"
#include "devices/sdk/ZKMSessionInfo.h"
#include "platform/dispatch/DispatchQueue.h"

namespace vantaline::sdk {

struct ZKMDeviceManagerTesting {
  static void abort(ZKMDeviceManager& manager,
                    const platform::UUID& identifier,
                    ZKMCompletionReason reason) {
    ZKMDeviceManager::internalQueue()->async([m = manager.shared_from_this(), identifier, reason] {
      if (auto record = m->sessionInfo(identifier))
        record->device->abortTransferWithReason(reason);
    });
  }
  // The class name of the session's current state; "" without a session. Read on the manager's
  // queue, so call it while the clock is idle.
  static std::string currentStateName(ZKMDeviceManager& manager, const platform::UUID& identifier) {
    std::string name;
    ZKMDeviceManager::internalQueue()->sync([&] {
      if (auto record = manager.sessionInfo(identifier))
        if (record->device && record->device->currentState())
          name = record->device->currentState()->className();
    });
    return name;
  }
};

}  // namespace vantaline::sdk
