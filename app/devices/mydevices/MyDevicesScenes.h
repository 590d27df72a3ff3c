// The screens the my-devices screen opens that the app shows as plain scenes for now: each is a
// base screen of its own class (its storyboard identifier is its class name) holding what the
// my-devices screen hands it. registerMyDevicesScreens() registers them with the my-devices
// screen and the data-transfer instructions.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/weightfilter/FilterSelectionViewController.h"
#include "screen/BaseViewController.h"

namespace vantaline {

// The closing of the product video.
class ProductIntroVideoViewControllerProtocol {
 public:
  virtual ~ProductIntroVideoViewControllerProtocol() = default;
  virtual void productIntroVideoDidClose() = 0;
};

// The telehealth device list (storyboard "TeleHealthPairing").
class TeleHealthPairingDeviceSelectionViewController : public BaseViewController {};

// A product's introduction video (storyboard "ProductIntro").
class ProductIntroVideoViewController : public BaseViewController {
 public:
  std::weak_ptr<ProductIntroVideoViewControllerProtocol> delegate;
  std::string selectedVideoId;
};

// The watch's settings (storyboard "Profile").
class WatchSettingsViewController : public BaseViewController {};

void registerMyDevicesScreens();

}  // namespace vantaline
