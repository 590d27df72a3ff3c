// BloodPressureRecords: the record kinds of the blood-pressure subsystem, added to a database
// registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::bloodpressure {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::bloodpressure
