/*
 * Builds the query for weights still to be synchronised, capped by a time bound the constructor
 * sets and fetchUnsyncedData reads.
 */
#include "vitals/weight/WeightNHDBRepository.h"

#include "base/StartOfTomorrow.h"
#include "data/RepositoryPredicates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

WeightNHDBRepository::WeightNHDBRepository(std::shared_ptr<DBProvider> provider)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = startOfTomorrowMilliseconds();
}

platform::Result<std::any> WeightNHDBRepository::fetchUnsyncedData(int64_t since) const {
  // The provider is tested first because database() is called through it; lacking either, the
  // caller gets an error, not an empty result.
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  return std::any(provider->database()->objects<Weight>().filter(
      historicUnsyncedRecordsPredicate(since, tomorrowTime, false)));
}

}  // namespace vantaline
