// BloodOxygenRecords: the record kinds of the blood-oxygen subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::oxygen {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::oxygen
