#include "vitals/sleep/SleepDBRepository.h"

#include "base/StartOfTomorrow.h"
#include "data/RepositoryPredicates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

SleepDBRepository::SleepDBRepository(std::shared_ptr<DBProvider> provider)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = startOfTomorrowMilliseconds();
}

platform::Result<std::any> SleepDBRepository::fetchUnsyncedData(int64_t since) const {
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  return std::any(provider->database()->objects<Sleep>().filter(
      unsyncedMeasuredRecordsPredicate(since, "measurementLocalDateFrom", tomorrowTime)));
}

}  // namespace vantaline
