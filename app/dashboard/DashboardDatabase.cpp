/*
 * Opens the database and turns a failure into a log entry and a null pointer, which callers must
 * check for.
 */
#include "dashboard/DashboardDatabase.h"

#include "platform/db/Database.h"
#include "platform/foundation/Log.h"

namespace vantaline {

std::shared_ptr<platform::db::Database> openDashboardDatabase(const std::string& step) {
  auto database = platform::db::Database::open();
  if (!database) {
    // The step tells failures apart: "load" is logged as "(load)".
    platform::Log::write(platform::LogLevel::Error, "Dashboard",
                         "Dashboard: the database could not be opened (" + step +
                             "): " + database.error().description());
    return nullptr;
  }
  return *database;
}

}  // namespace vantaline
