// HalvernDevicesListViewController: the list of the remote patient monitoring programme's devices
// (scene "HalvernDevicesListViewController" of the storyboard "Pairing"). Its opener sets where the
// flow was opened, the pairing flow and the position of the device to pair.
#pragma once

#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace vantaline {

class HalvernDevicesListViewController : public BaseViewController {
 public:
  PairingFromView viewType = PairingFromView::SignIn;
  PairingViewType pairingType = PairingViewType::add;
  int rpmDeviceIndexToPair = 0;
};

}  // namespace vantaline
