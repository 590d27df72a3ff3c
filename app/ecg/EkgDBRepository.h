// EkgDBRepository: the ECG recordings changed after the last sync and not synchronised since (or
// held back by an earlier run's bound and not sent since, unsyncedRecordsPredicate), measured no
// later than tomorrowTime.
#pragma once

#include "data/DBRepository.h"
#include "data/EKGRecord.h"

namespace vantaline {

class EkgDBRepository : public RecordRepository<EKGRecord>, public TomorrowTimeForRepo {
 public:
  explicit EkgDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
