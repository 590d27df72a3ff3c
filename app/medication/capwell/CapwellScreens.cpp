/*
 * Ties the class names used in the storyboards to the C++ classes, through the shared class
 * registry.
 */
#include "medication/capwell/CapwellScreens.h"

#include "medication/capwell/CapwellAvailabilityController.h"
#include "medication/capwell/CapwellPairingCompleteViewController.h"
#include "medication/capwell/CapwellPairingIntroViewController.h"
#include "medication/capwell/CapwellPairingViewController.h"
#include "medication/capwell/CapwellPurchaseController.h"
#include "medication/capwell/CapwellShippingAddressController.h"
#include "medication/capwell/CapwellVerifyAddressController.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

// Each string is a lookup key and must match the storyboard's spelling exactly, as must the names
// that the pairing and purchase screens pass to instantiate(). When a class is renamed, its string
// may change only together with the storyboard. A new screen of this flow needs its own entry
// here.
void registerCapwellScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<CapwellPairingIntroViewController>("CapwellPairingIntroViewController");
  registry.registerClass<CapwellPairingViewController>("CapwellPairingViewController");
  registry.registerClass<CapwellPairingCompleteViewController>(
      "CapwellPairingCompleteViewController");
  registry.registerClass<CapwellAvailabilityController>("CapwellAvailabilityController");
  registry.registerClass<CapwellPurchaseController>("CapwellPurchaseController");
  registry.registerClass<CapwellShippingAddressController>("CapwellShippingAddressController");
  registry.registerClass<CapwellVerifyAddressController>("CapwellVerifyAddressController");
}

}  // namespace vantaline
