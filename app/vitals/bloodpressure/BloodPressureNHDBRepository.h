// BloodPressureNHDBRepository: the blood-pressure readings that wait for upload and are not
// historic data: changed since their last upload, not kept out of uploads (syncTimestamp -1), not
// dated after the tomorrow bound, not marked historic by the health-store paths. The argument of
// fetchUnsyncedData is ignored; the result set is unsorted.
#pragma once

#include <string>

#include "data/DBRepository.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureNHDBRepository : public RecordRepository<BloodPressure>,
                                    public TomorrowTimeForRepo {
 public:
  // The tomorrow bound is taken now (BloodPressure::tomorrowBound()).
  explicit BloodPressureNHDBRepository(std::shared_ptr<DBProvider> provider);
  BloodPressureNHDBRepository(std::shared_ptr<DBProvider> provider, int64_t tomorrowTime);

  // "updatedTimestamp > syncTimestamp AND syncTimestamp >= 0 AND measurementLocalDate <= T AND
  // isHistoricData == false AND isHealthAppHistoricData != true", T the tomorrow bound.
  platform::db::Predicate predicate() const;
  std::string predicateText() const { return predicate().description(); }

  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

// The selection of both blood-pressure upload repositories: changed, eligible readings up to the
// bound whose isHistoricData is `historic` and that the health-store paths did not mark historic.
platform::db::Predicate bloodPressureUploadPredicate(int64_t tomorrowTime, bool historic);

// The live result set of `predicate` over the provider's BloodPressure records, or the error of a
// provider without a database.
platform::Result<std::any> bloodPressureResults(const std::shared_ptr<DBProvider>& provider,
                                                const platform::db::Predicate& predicate);

}  // namespace vantaline
