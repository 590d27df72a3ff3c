#include "devices/registry/AutomationDataTransfer.h"

#include "platform/dispatch/DispatchQueue.h"

namespace vantaline {

void AutomationDataTransfer::stopAutoDataTransfer(std::function<void()> completion) {
  platform::DispatchQueue::main()->async([completion = std::move(completion)] {
    if (completion)
      completion();
  });
}

}  // namespace vantaline
