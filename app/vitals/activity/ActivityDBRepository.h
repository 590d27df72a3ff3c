// ActivityDBRepository: the activity days changed after the last sync and not synchronised since
// (or held back by an earlier run's bound and not sent since, unsyncedMeasuredRecordsPredicate),
// that start at most at tomorrowTime (the start of tomorrow when the repository was made).
#pragma once

#include <memory>

#include "base/StartOfTomorrow.h"
#include "data/DBRepository.h"
#include "data/RepositoryPredicates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

class ActivityDBRepository : public PendingRecordsRepository<Activity>, public TomorrowTimeForRepo {
 public:
  explicit ActivityDBRepository(std::shared_ptr<DBProvider> provider)
      : PendingRecordsRepository<Activity>(std::move(provider)) {
    tomorrowTime = startOfTomorrowMilliseconds();
  }

  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override {
    const auto& database = this->provider ? this->provider->database() : nullptr;
    if (!database)
      return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                    "The repository has no database"));
    return std::any(database->objects<Activity>().filter(
        unsyncedMeasuredRecordsPredicate(since, "startDate", tomorrowTime)));
  }
};

}  // namespace vantaline
