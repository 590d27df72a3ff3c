#include "vitals/bloodpressure/BloodPressureAHNCDBRepository.h"

#include "base/StartOfTomorrow.h"
#include "data/RepositoryPredicates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

BloodPressureAHNCDBRepository::BloodPressureAHNCDBRepository(std::shared_ptr<DBProvider> provider)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = startOfTomorrowMilliseconds();
}

platform::Result<std::any> BloodPressureAHNCDBRepository::fetchUnsyncedData(int64_t since) const {
  (void)since;
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  return std::any(provider->database()->objects<BloodPressure>().filter(
      healthAppPendingPredicate(tomorrowTime)));
}

}  // namespace vantaline
