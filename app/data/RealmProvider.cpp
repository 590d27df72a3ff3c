#include "data/RealmProvider.h"

#include "platform/db/Database.h"

namespace vantaline {

platform::Result<std::shared_ptr<RealmProvider>> RealmProvider::open() {
  auto database = platform::db::Database::open();
  if (!database)
    return platform::fail(database.error());
  return std::make_shared<RealmProvider>(std::move(*database));
}

}  // namespace vantaline
