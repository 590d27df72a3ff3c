// DataRecords: the record kinds of the local data layer, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::data {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::data
