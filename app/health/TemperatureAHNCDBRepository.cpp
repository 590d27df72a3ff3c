#include "health/TemperatureAHNCDBRepository.h"

#include "base/StartOfTomorrow.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

TemperatureAHNCDBRepository::TemperatureAHNCDBRepository(std::shared_ptr<DBProvider> provider)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = startOfTomorrowMilliseconds();
}

platform::Result<std::any> TemperatureAHNCDBRepository::fetchUnsyncedData(int64_t since) const {
  (void)since;
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  using platform::db::FieldRef;
  return std::any(provider->database()->objects<Temperature>().filter(
      FieldRef("isHealthAppSynced") != platform::Value(true) &&
      FieldRef("measurementLocalDate") <= platform::Value(tomorrowTime) &&
      FieldRef("isHistoricData") != platform::Value(true)));
}

}  // namespace vantaline
