// BloodPressureAHDBRepository: the blood-pressure readings imported from the health store as
// historic data that changed since their last upload and are eligible for it, up to the tomorrow
// bound. The argument of fetchUnsyncedData is ignored; the result set is unsorted.
#pragma once

#include <string>

#include "data/DBRepository.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureAHDBRepository : public RecordRepository<BloodPressure>,
                                    public TomorrowTimeForRepo {
 public:
  // The tomorrow bound is taken now (BloodPressure::tomorrowBound()).
  explicit BloodPressureAHDBRepository(std::shared_ptr<DBProvider> provider);
  BloodPressureAHDBRepository(std::shared_ptr<DBProvider> provider, int64_t tomorrowTime);

  // "updatedTimestamp > syncTimestamp AND syncTimestamp >= 0 AND isHealthAppHistoricData == true
  // AND measurementLocalDate <= T", T the tomorrow bound.
  platform::db::Predicate predicate() const;
  std::string predicateText() const { return predicate().description(); }

  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
