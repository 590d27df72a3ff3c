/*
 * Ties the pairing flow's screen classes to string keys in the class registry that the whole
 * process shares. One free function does all the work: it hands the catalogue screens to their own
 * function, then makes one registry entry per screen. Each entry passes a type and a name, not an
 * instance, so no screen state is set up here. A lookup by one of these names can succeed only
 * after the function has run.
 */
#include "devices/pairing/PairingScenes.h"

#include "devices/catalogue/CatalogueScreens.h"
#include "devices/pairing/DataSyncResultViewController.h"
#include "devices/pairing/MigrationInstructionScreens.h"
#include "devices/pairing/PPWConsentViewController.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingErrorViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingMigratedDevicesViewController.h"
#include "devices/pairing/PairingScanViewController.h"
#include "devices/pairing/PairingUserSelectionViewController.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/pairing/TDMigratedDevicesListViewController.h"
#include "devices/telehealth/HalvernEnrollmentViewController.h"
#include "devices/telehealth/LearnMoreViewController.h"
#include "devices/telehealth/TeleHealthPairingIntroViewController.h"
#include "devices/telehealth/TeleHealthPairingViewController.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

// A new screen of this flow needs its own entry here and its full class definition included above.
void registerPairingScreens() {
  registerCatalogueScreens();
  // Bound by reference so that the entries land in the shared registry itself.
  auto& registry = platform::ui::ClassRegistry::shared();
  // The type and the key are separate arguments and the compiler doesn't compare them, so renaming
  // a class means changing its string by hand.
  registry.registerClass<PairingDeviceSelectionViewController>(
      "PairingDeviceSelectionViewController");
  registry.registerClass<PairingIntroViewController>("PairingIntroViewController");
  registry.registerClass<PairingViewController>("PairingViewController");
  // The entry carries no settings: a new scan screen starts with isLegacyScan false and
  // connectionMode scan until its creator changes them.
  registry.registerClass<PairingScanViewController>("PairingScanViewController");
  registry.registerClass<PPWConsentViewController>("PPWConsentViewController");
  registry.registerClass<PairingCompleteViewController>("PairingCompleteViewController");
  registry.registerClass<PairingUserSelectionViewController>("PairingUserSelectionViewController");
  registry.registerClass<PairingErrorViewController>("PairingErrorViewController");
  registry.registerClass<DataSyncResultViewController>("DataSyncResultViewController");
  registry.registerClass<TDMigratedDevicesListViewController>(
      "TDMigratedDevicesListViewController");
  registry.registerClass<KVMigrationInstructionsViewController>(
      "KVMigrationInstructionsViewController");
  // Spelled "Telehealth" here but "TeleHealth" in the entries below; keep each key's capitals
  // exactly.
  registry.registerClass<TelehealthMigrationInstructionViewController>(
      "TelehealthMigrationInstructionViewController");
  registry.registerClass<PairingMigratedDevicesViewController>(
      "PairingMigratedDevicesViewController");
  registry.registerClass<TeleHealthInstructionsStep1ViewController>(
      "TeleHealthInstructionsStep1ViewController");
  registry.registerClass<TeleHealthInstructionsStep2ViewController>(
      "TeleHealthInstructionsStep2ViewController");
  registry.registerClass<TeleHealthInstructionsStep3ViewController>(
      "TeleHealthInstructionsStep3ViewController");
  registry.registerClass<TeleHealthPairingIntroViewController>(
      "TeleHealthPairingIntroViewController");
  registry.registerClass<TeleHealthPairingViewController>("TeleHealthPairingViewController");
  registry.registerClass<HalvernEnrollmentViewController>("HalvernEnrollmentViewController");
  registry.registerClass<LearnMoreViewController>("LearnMoreViewController");
  // This class is declared through PairingScenes.h, not by an include of its own above.
  registry.registerClass<WeightFilteringViewController>("WeightFilteringViewController");
}

}  // namespace vantaline
