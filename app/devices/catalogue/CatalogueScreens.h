// The screens of the device catalogue and the pairing instructions, registered by their class
// names (their storyboard identifiers) with registerCatalogueScreens().
#pragma once

#include "devices/catalogue/CompatibleDevicesViewController.h"
#include "devices/catalogue/LegacyDevicesPairingInstructionViewController.h"
#include "devices/catalogue/OtherDevicesPairingInstructionViewController.h"
#include "devices/catalogue/PulseOximeterPairingInstructionViewController.h"
#include "devices/catalogue/WeightScalePairingSelectionViewController.h"

namespace vantaline {

void registerCatalogueScreens();

}  // namespace vantaline
