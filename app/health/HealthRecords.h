// HealthRecords: the record kinds of the health-store integration, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::health {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::health
