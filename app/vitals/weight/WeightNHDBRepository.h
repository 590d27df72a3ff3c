// WeightNHDBRepository: the weight readings that are not historic changed after the last sync and
// not synchronised since (or held back by an earlier run's bound and not sent since,
// historicUnsyncedRecordsPredicate), measured no later than tomorrowTime.
#pragma once

#include "data/DBRepository.h"
#include "data/Weight.h"

namespace vantaline {

class WeightNHDBRepository : public RecordRepository<Weight>, public TomorrowTimeForRepo {
 public:
  explicit WeightNHDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
