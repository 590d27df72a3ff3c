// ActivityRecords: the record kinds of the activity subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::activity {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::activity
