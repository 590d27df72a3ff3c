/*
 * Fills the shared class registry with the catalogue's view controllers, each under a string equal
 * to its class name, so that a screen can be made from its identifier alone.
 */
#include "devices/catalogue/CatalogueScreens.h"

#include "devices/catalogue/FindPairButtonViewController.h"
#include "devices/catalogue/FindingDeviceSeriesViewController.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

// The names are plain strings that the compiler cannot check: a renamed class still registers
// under its old text. The strings passed to pairingScreen in the compatible devices list have to
// match these letter for letter.
void registerCatalogueScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<CompatibleDevicesViewController>("CompatibleDevicesViewController");
  registry.registerClass<FindingDeviceSeriesViewController>("FindingDeviceSeriesViewController");
  registry.registerClass<FindPairButtonViewController>("FindPairButtonViewController");
  registry.registerClass<OtherDevicesPairingInstructionViewController>(
      "OtherDevicesPairingInstructionViewController");
  registry.registerClass<LegacyDevicesPairingInstructionViewController>(
      "LegacyDevicesPairingInstructionViewController");
  registry.registerClass<PulseOximeterPairingInstructionViewController>(
      "PulseOximeterPairingInstructionViewController");
  registry.registerClass<WeightScalePairingSelectionViewController>(
      "WeightScalePairingSelectionViewController");
}

}  // namespace vantaline
