// The screens the my-devices screen opens that the app shows as plain scenes for now: each is a
// base screen of its own class (its storyboard identifier is its class name) holding what the
// my-devices screen hands it. registerMyDevicesScreens() registers them with the my-devices
// screen and the data-transfer instructions.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/mydevices/WatchSettingsViewController.h"
#include "devices/telehealth/TeleHealthPairingDeviceSelectionViewController.h"
#include "devices/weightfilter/FilterSelectionViewController.h"
#include "screen/BaseViewController.h"
#include "settings/ProductIntroVideoViewController.h"

namespace vantaline {

void registerMyDevicesScreens();

}  // namespace vantaline
