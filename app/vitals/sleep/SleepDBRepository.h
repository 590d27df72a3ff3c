// SleepDBRepository: the nights changed after the last sync and not synchronised since (or held
// back by an earlier run's bound and not sent since, unsyncedMeasuredRecordsPredicate), that
// began (local wall-clock time) no later than tomorrowTime, in the database's order.
#pragma once

#include "data/DBRepository.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

class SleepDBRepository : public RecordRepository<Sleep>, public TomorrowTimeForRepo {
 public:
  // tomorrowTime is the start of tomorrow now (startOfTomorrowMilliseconds()).
  explicit SleepDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
