// Weight: the health-store export's reads and writes on the default database.
#include "base/StartOfTomorrow.h"
#include "data/Weight.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"

namespace vantaline {

std::vector<Weight> Weight::readingsPendingHealthExport() {
  using platform::db::FieldRef;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Logger("Vantaline/Weight")
        .error("The database did not open: " + database.error().localizedDescription());
    return {};
  }
  // The local measurement time is a wall-clock time, so the bound is tomorrow's midnight on the
  // same wall clock: east of GMT in the evening a weighing dated tomorrow is not exported.
  const int64_t tomorrow = startOfTomorrowLocalMilliseconds();
  return (*database)
      ->objects<Weight>()
      .filter(FieldRef("isHealthAppSynced") != platform::Value(true) &&
              FieldRef("measurementLocalDate") <= platform::Value(tomorrow) &&
              FieldRef("isHistoricData") != platform::Value(true))
      .toVector();
}

bool Weight::updateHealthAppSynced(bool synced) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Logger("Vantaline/Weight")
        .error("The database did not open: " + database.error().localizedDescription());
    return false;
  }
  return (*database)->write([&] { setHealthAppSynced(synced, **database); }).has_value();
}

}  // namespace vantaline
