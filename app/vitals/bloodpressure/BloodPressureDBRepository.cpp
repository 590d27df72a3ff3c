#include "vitals/bloodpressure/BloodPressureDBRepository.h"

#include "vitals/bloodpressure/BloodPressureNHDBRepository.h"

namespace vantaline {

BloodPressureDBRepository::BloodPressureDBRepository(std::shared_ptr<DBProvider> provider)
    : BloodPressureDBRepository(std::move(provider), BloodPressure::tomorrowBound()) {}

BloodPressureDBRepository::BloodPressureDBRepository(std::shared_ptr<DBProvider> provider,
                                                     int64_t tomorrow)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = tomorrow;
}

platform::db::Predicate BloodPressureDBRepository::predicate() const {
  return bloodPressureUploadPredicate(tomorrowTime, true);
}

platform::Result<std::any> BloodPressureDBRepository::fetchUnsyncedData(int64_t) const {
  return bloodPressureResults(provider, predicate());
}

}  // namespace vantaline
