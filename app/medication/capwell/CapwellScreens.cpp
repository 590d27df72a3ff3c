#include "medication/capwell/CapwellScreens.h"

#include "medication/capwell/CapwellPairingCompleteViewController.h"
#include "medication/capwell/CapwellPairingIntroViewController.h"
#include "medication/capwell/CapwellPairingViewController.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerCapwellScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<CapwellPairingIntroViewController>("CapwellPairingIntroViewController");
  registry.registerClass<CapwellPairingViewController>("CapwellPairingViewController");
  registry.registerClass<CapwellPairingCompleteViewController>(
      "CapwellPairingCompleteViewController");
}

}  // namespace vantaline
