// PairingAuthorizationErrorViewController: the recovery screen of a device that no longer accepts
// the phone (scene "PairingAuthorizationErrorViewController" of the storyboard
// "OtherDevicesPairing"). Its opener sets the device's catalogue model, the flow it was opened in
// and the pairing flow.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace vantaline {

class PairDeviceModel;

// The flow a pairing or testing screen was opened in.
enum class TestingViewType {
  pairing = 0,
  testing = 1,
  pairingAfterTesting = 2,
  pairingUnmatched = 3
};

class PairingAuthorizationErrorViewController : public BaseViewController {
 public:
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  TestingViewType testingFlowType = TestingViewType::pairing;
  PairingViewType viewType = PairingViewType::add;
};

}  // namespace vantaline
