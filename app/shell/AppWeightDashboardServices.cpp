#include "shell/AppWeightDashboardServices.h"

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

bool isBodyCompositionScalePaired() {
  if (!RegionSettingsManager::shared().isBCMDeviceSupported())
    return false;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "weight",
                         "paired scales not read: " + database.error().description());
    return false;
  }
  for (const char* included : {"272", "520"})
    if (ConnectedDevice::pairedDevices(included, "1", 1, true, **database))
      return true;
  return false;
}

}  // namespace vantaline
