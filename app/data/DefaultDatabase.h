// The default database of the calling thread for a record's own queries: a database that does
// not open is logged to the record's logger and answered as none, never a stop of the app.
#pragma once

#include <memory>

namespace platform {
class Logger;
}
namespace platform::db {
class Database;
}

namespace vantaline {

// The handle, or nullptr after logging "The database did not open (<purpose>)" with the
// database's reason to `log`.
std::shared_ptr<platform::db::Database> openDefaultDatabaseLogging(const platform::Logger& log,
                                                                   const char* purpose);

}  // namespace vantaline
