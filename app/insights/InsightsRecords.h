// InsightsRecords: the record kinds of the insights and goals subsystem, added to a database
// registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::insights {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::insights
