/*
 * Opens the database and turns a failure into one logged error and a nullptr.
 */
#include "data/DefaultDatabase.h"

#include <string>

#include "platform/db/Database.h"
#include "platform/foundation/Log.h"

namespace vantaline {

std::shared_ptr<platform::db::Database> openDefaultDatabaseLogging(const platform::Logger& log,
                                                                   const char* purpose) {
  auto database = platform::db::Database::open();
  // Either there is no result, and its error is logged, or the result holds a null handle and has
  // no error to read.
  if (!database || !*database) {
    log.error(std::string("The database did not open (") + purpose +
              (database ? ")" : "): " + database.error().localizedDescription()));
    return nullptr;
  }
  return *database;
}

}  // namespace vantaline
