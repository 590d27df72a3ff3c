// BloodPressureAHNCDBRepository: the blood-pressure readings not yet written to the health store,
// without an error code, not historic, measured no later than tomorrowTime; `since` is ignored.
#pragma once

#include "data/DBRepository.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureAHNCDBRepository : public RecordRepository<BloodPressure>,
                                      public TomorrowTimeForRepo {
 public:
  explicit BloodPressureAHNCDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
