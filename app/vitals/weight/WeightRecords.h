// WeightRecords: the record kinds of the weight subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::weight {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::weight
