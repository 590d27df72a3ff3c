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
  // Only measured values go to the store: a reading of the thermometer's range markers (levelKey
  // 0 below its range, 1 above it) holds a placeholder, not a body temperature.
  return std::any(provider->database()->objects<Temperature>().filter(
      FieldRef("isHealthAppSynced") != platform::Value(true) &&
      FieldRef("levelKey") == platform::Value(int64_t{-1}) &&
      FieldRef("measurementLocalDate") <= platform::Value(tomorrowTime) &&
      FieldRef("isHistoricData") != platform::Value(true)));
}

}  // namespace vantaline
