/*
 * Opens the database, writes in one transaction and turns a failure of either step into a crash
 * report and a false result.
 */
#include "data/SaveOrUpdateObject.h"

#include "data/RealmProvider.h"
#include "logging/CrashReporter.h"
#include "platform/db/Database.h"

namespace vantaline {

bool saveOrUpdateObject(platform::db::Object object) {
  auto provider = RealmProvider::open();
  if (!provider) {
    CrashReporter::shared().recordError(provider.error());
    return false;
  }
  const auto& database = (*provider)->database();
  // The lambda captures by reference, so it relies on write() running it before this function
  // returns.
  auto written =
      database->write([&] { database->add(object, platform::db::UpdatePolicy::modified); });
  if (!written) {
    CrashReporter::shared().recordError(written.error());
    return false;
  }
  return true;
}

}  // namespace vantaline
