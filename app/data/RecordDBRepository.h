// RecordDBRepository: the device events changed after the last sync and not synchronised since
// (or held back by an earlier run's bound and not sent since, unsyncedRecordsPredicate),
// measured no later than tomorrowTime.
#pragma once

#include "data/DBRepository.h"
#include "data/Record.h"

namespace vantaline {

class RecordDBRepository : public RecordRepository<Record>, public TomorrowTimeForRepo {
 public:
  explicit RecordDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
