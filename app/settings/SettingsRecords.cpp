/*
 * Passes the schema of each settings record type to the caller's registry; a further kind needs
 * its own add call here.
 */
#include "settings/SettingsRecords.h"

#include "data/UserAppSettings.h"
#include "data/UserWatchSettings.h"
#include "data/VitalsTracking.h"
#include "platform/db/Registry.h"

namespace vantaline::settings {

void registerRecords(platform::db::Registry& registry) {
  registry.add(VitalsTracking::schema());
  registry.add(UserAppSettings::schema());
  registry.add(WatchNotification::schema());
  registry.add(UserWatchSettings::schema());
}

}  // namespace vantaline::settings
