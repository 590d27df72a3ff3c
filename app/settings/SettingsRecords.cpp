#include "settings/SettingsRecords.h"

#include "platform/db/Registry.h"
#include "settings/UserAppSettings.h"

namespace vantaline::settings {

void registerRecords(platform::db::Registry& registry) {
  registry.add(UserAppSettings::schema());
}

}  // namespace vantaline::settings
