/*
 * Ties class names to screen classes in the shared registry, so that a screen can be made from its
 * name; this has to run before the first of them is asked for by name.
 */
#include "devices/mydevices/MyDevicesScenes.h"

#include "devices/mydevices/ConnectedDeviceViewController.h"
#include "devices/mydevices/DataTransferInstructionViewController.h"
#include "devices/telehealth/TeleHealthPairingCompleteViewController.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerMyDevicesScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<ConnectedDeviceViewController>("ConnectedDeviceViewController");
  // The string must equal the identifier the screen is asked for with, so renaming the class alone
  // is not enough. Its header comes in through DataTransferInstructionViewController.h.
  registry.registerClass<TDMigratedDevicesDataTransferViewController>(
      "TDMigratedDevicesDataTransferViewController");
  registry.registerClass<DataTransferInstructionViewController>(
      "DataTransferInstructionViewController");
  registry.registerClass<TeleHealthPairingDeviceSelectionViewController>(
      "TeleHealthPairingDeviceSelectionViewController");
  registry.registerClass<TeleHealthPairingCompleteViewController>(
      "TeleHealthPairingCompleteViewController");
  registry.registerClass<WatchSettingsViewController>("WatchSettingsViewController");
  registry.registerClass<FilterSelectionViewController>("FilterSelectionViewController");
}

}  // namespace vantaline
