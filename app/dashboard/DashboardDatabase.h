// The signed-in user's database for one step of the dashboard's loading, appearing or reloading.
// A database that cannot be opened is logged ("Dashboard: the database could not be opened") and
// answered with none: the step does without it, its tiles stay empty, nothing stops and no file
// is touched.
#pragma once

#include <memory>
#include <string>

namespace platform::db {
class Database;
}

namespace vantaline {

std::shared_ptr<platform::db::Database> openDashboardDatabase(const std::string& step);

}  // namespace vantaline
