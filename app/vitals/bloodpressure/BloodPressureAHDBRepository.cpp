#include "vitals/bloodpressure/BloodPressureAHDBRepository.h"

#include "vitals/bloodpressure/BloodPressureNHDBRepository.h"

namespace vantaline {

BloodPressureAHDBRepository::BloodPressureAHDBRepository(std::shared_ptr<DBProvider> provider)
    : BloodPressureAHDBRepository(std::move(provider), BloodPressure::tomorrowBound()) {}

BloodPressureAHDBRepository::BloodPressureAHDBRepository(std::shared_ptr<DBProvider> provider,
                                                         int64_t tomorrow)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = tomorrow;
}

platform::db::Predicate BloodPressureAHDBRepository::predicate() const {
  using platform::Value;
  using platform::db::field;
  return field("updatedTimestamp") > field("syncTimestamp") &&
         field("syncTimestamp") >= Value(int64_t{0}) &&
         field("isHealthAppHistoricData") == Value(true) &&
         field("measurementLocalDate") <= Value(tomorrowTime);
}

platform::Result<std::any> BloodPressureAHDBRepository::fetchUnsyncedData(int64_t) const {
  return bloodPressureResults(provider, predicate());
}

}  // namespace vantaline
