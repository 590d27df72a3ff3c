// ReportRecords: the record kinds of the report subsystems, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::reports {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::reports
