// The screens the pairing flow leads to that the app shows as plain scenes for now: each is a
// base screen of its own class (its storyboard identifier is its class name) holding the values
// the pairing screens give it. The telehealth instruction steps come with this header.
// registerPairingScreens() registers these, the pairing screens and the catalogue's
// (devices/catalogue/CatalogueScreens.h: the instruction screens and the scale selection).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/TestingViewType.h"
#include "devices/telehealth/TeleHealthInstructionSteps.h"
#include "devices/weightfilter/WeightFilteringViewController.h"
#include "ecg/EKGDeviceModel.h"
#include "ecg/recording/EKGVelmoDuetraIntroViewController.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace vantaline {

class ConnectivityManager;
class PairDeviceModel;
struct ScanData;

// The values every pairing scene is given.
class PairingSceneBase : public BaseViewController {
 public:
  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::optional<ConnectedDevice> migratedTDDevice;
};

void registerPairingScreens();

}  // namespace vantaline
