// Weight: the readings waiting for the health-store export.
#include "base/StartOfTomorrow.h"
#include "data/Weight.h"
#include "platform/db/Database.h"

namespace vantaline {

std::vector<Weight> Weight::healthAppPendingReadings() {
  using platform::db::FieldRef;
  auto database = platform::db::Database::open();
  if (!database)
    return {};
  return (*database)
      ->objects<Weight>()
      .filter(FieldRef("isHealthAppSynced") != platform::Value(true) &&
              FieldRef("measurementLocalDate") <= platform::Value(startOfTomorrowMilliseconds()) &&
              FieldRef("isHistoricData") != platform::Value(true))
      .toVector();
}

}  // namespace vantaline
