// DeviceRecords: the record kinds of the devices subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::devices {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::devices
