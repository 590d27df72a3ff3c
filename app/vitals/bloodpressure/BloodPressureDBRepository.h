// BloodPressureDBRepository: the blood-pressure readings of read-all transfers (historic data)
// that wait for upload; otherwise as BloodPressureNHDBRepository. The sync-time modifier also asks
// its database whether a reading is stored already.
#pragma once

#include <string>

#include "data/DBRepository.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureDBRepository : public RecordRepository<BloodPressure>,
                                  public TomorrowTimeForRepo {
 public:
  // The tomorrow bound is taken now (BloodPressure::tomorrowBound()).
  explicit BloodPressureDBRepository(std::shared_ptr<DBProvider> provider);
  BloodPressureDBRepository(std::shared_ptr<DBProvider> provider, int64_t tomorrowTime);

  // "updatedTimestamp > syncTimestamp AND syncTimestamp >= 0 AND measurementLocalDate <= T AND
  // isHistoricData == true AND isHealthAppHistoricData != true", T the tomorrow bound.
  platform::db::Predicate predicate() const;
  std::string predicateText() const { return predicate().description(); }

  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
