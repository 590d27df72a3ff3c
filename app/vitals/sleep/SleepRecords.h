// SleepRecords: the record kinds of the sleep subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::sleep {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::sleep
