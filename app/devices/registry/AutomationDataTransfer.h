// AutomationDataTransfer: the automatic transfer of one registered device, held by
// ConnectedDeviceManager under the device's serial ID. Stopping it ends its work and then runs
// the completion once, on the main queue.
#pragma once

#include <functional>

namespace vantaline {

class AutomationDataTransfer {
 public:
  virtual ~AutomationDataTransfer() = default;
  // Ends the automatic transfer; the completion runs afterwards on the main queue.
  virtual void stopAutoDataTransfer(std::function<void()> completion);
};

}  // namespace vantaline
