// What the cloud layer asks of the device registry when a sign-in's initial details arrive: store
// the devices the service lists for the user. The device registry answers as the library loads.
// Unanswered: the list is not stored.
#pragma once

#include <functional>

#include "platform/foundation/Value.h"

namespace vantaline {

struct CloudDeviceImport {
  // Stores the listed device dictionaries ("attributes" of each) as the user's paired devices,
  // synced, leaving out those the device catalogue does not know.
  std::function<void(const platform::Array&)> saveDevices;
};

CloudDeviceImport& cloudDeviceImport();

}  // namespace vantaline
