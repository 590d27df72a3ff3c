// The paired pulse oximeter, and the answer of the blood-oxygen screens' question whether one is
// paired.
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "vitals/oxygen/PulseOximeterSource.h"

namespace vantaline {

std::optional<ConnectedDevice> ConnectedDeviceManager::pairedPulseOximeter() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "devices",
        "paired pulse oximeter: the database does not open: " + database.error().description());
    return std::nullopt;
  }
  auto devices = ConnectedDevice::pairedDevices("2", "6", -1, false, **database);
  if (!devices || devices->empty())
    return std::nullopt;
  // A copy of its own: the handle that read it closes on return.
  return ConnectedDevice(devices->front().detachedCopy());
}

namespace pairedpulseoximeter {
// The blood-oxygen screens ask through their seam.
const bool sourceInstalled = [] {
  setPulseOximeterPairedSource([] {
    auto database = platform::db::Database::open();
    if (!database)
      return false;
    auto devices = ConnectedDevice::pairedDevices("2", "6", -1, true, **database);
    return devices && !devices->empty();
  });
  return true;
}();
}  // namespace pairedpulseoximeter

}  // namespace vantaline
