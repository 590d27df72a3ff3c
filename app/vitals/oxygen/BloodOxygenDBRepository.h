// BloodOxygenDBRepository: the blood-oxygen readings that wait for upload: changed after the last
// synchronisation, not uploaded since (or never), measured no later than tomorrowTime.
#pragma once

#include "data/BloodOxygen.h"
#include "data/DBRepository.h"

namespace vantaline {

class BloodOxygenDBRepository : public RecordRepository<BloodOxygen>, public TomorrowTimeForRepo {
 public:
  // tomorrowTime is the start of tomorrow when the repository is made.
  explicit BloodOxygenDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
