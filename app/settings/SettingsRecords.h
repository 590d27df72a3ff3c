// SettingsRecords: the record kinds of the settings subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::settings {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::settings
