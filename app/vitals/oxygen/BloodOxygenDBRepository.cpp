#include "vitals/oxygen/BloodOxygenDBRepository.h"

#include "base/StartOfTomorrow.h"
#include "data/RepositoryPredicates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

BloodOxygenDBRepository::BloodOxygenDBRepository(std::shared_ptr<DBProvider> provider)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = startOfTomorrowMilliseconds();
}

platform::Result<std::any> BloodOxygenDBRepository::fetchUnsyncedData(int64_t since) const {
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  return std::any(provider->database()->objects<BloodOxygen>().filter(
      unsyncedRecordsPredicate(since, tomorrowTime)));
}

}  // namespace vantaline
