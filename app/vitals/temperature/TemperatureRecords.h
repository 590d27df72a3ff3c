// TemperatureRecords: the record kinds of the temperature subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::temperature {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::temperature
