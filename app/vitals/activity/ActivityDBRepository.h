// ActivityDBRepository: the activity days changed after the last sync and not synchronised since,
// that start at most at tomorrowTime (the start of tomorrow when the repository was made).
#pragma once

#include <memory>

#include "base/StartOfTomorrow.h"
#include "data/DBRepository.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

class ActivityDBRepository : public PendingRecordsRepository<Activity>, public TomorrowTimeForRepo {
 public:
  explicit ActivityDBRepository(std::shared_ptr<DBProvider> provider)
      : PendingRecordsRepository<Activity>(std::move(provider)) {
    tomorrowTime = startOfTomorrowMilliseconds();
  }

  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override {
    auto pending = PendingRecordsRepository<Activity>::fetchUnsyncedData(since);
    if (!pending)
      return pending;
    auto days = std::any_cast<platform::db::Results<Activity>>(*pending);
    return std::any(days.filter(platform::db::field("startDate") <= platform::Value(tomorrowTime)));
  }
};

}  // namespace vantaline
