// The screens the pairing flow leads to that the app shows as plain scenes for now: each is a
// base screen of its own class (its storyboard identifier is its class name) holding the values
// the pairing screens give it. registerPairingScreens() registers these and the pairing screens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace vantaline {

class ConnectivityManager;
class PairDeviceModel;
struct ScanData;

// How an instruction screen goes on: a scan, or the search for the selected model.
enum class PairingWith { scan = 0, selectedDevice = 1 };

// The values every pairing scene is given.
class PairingSceneBase : public BaseViewController {
 public:
  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::optional<ConnectedDevice> migratedTDDevice;
};

class OtherDevicesPairingInstructionViewController : public PairingSceneBase {
 public:
  PairingWith pairingWith = PairingWith::scan;
  bool pairingFromCompatibleList = false;
};

class LegacyDevicesPairingInstructionViewController
    : public OtherDevicesPairingInstructionViewController {};

class EnablingYourThermometerDeviceViewController : public PairingSceneBase {};
class PulseOximeterPairingInstructionViewController : public PairingSceneBase {};
class WeightScalePairingSelectionViewController : public PairingSceneBase {};

// The first step of a telehealth device's instructions.
class TeleHealthInstructionsStep1ViewController : public PairingSceneBase {};

// The night-measurement instructions; done tells the delegate.
class DuskletUsageInstructionsViewControllerDelegate;
class DuskletUsageInstructionsViewController : public BaseViewController {
 public:
  std::weak_ptr<DuskletUsageInstructionsViewControllerDelegate> delegate;
  void doneButtonClicked();
};

// The set-up of the weight filtering of a scale that filters readings by user.
class WeightFilteringViewController : public BaseViewController {
 public:
  enum class FilteringFlow { onboardingFlow = 0, settingsFlow = 1 };
  FilteringFlow filteringFlow = FilteringFlow::settingsFlow;
  PairingViewType viewType = PairingViewType::add;
  std::optional<ConnectedDevice> connectedDevice;
};

// What atrial fibrillation is (storyboard "HeartEducation").
class AfibLearnMoreViewController : public BaseViewController {};

void registerPairingScreens();

}  // namespace vantaline
