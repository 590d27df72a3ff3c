/*
 * Selects the blood-pressure readings due for upload: a date bound taken at construction goes into
 * a filter, which each fetch runs against the provider's database.
 */
#include "vitals/bloodpressure/BloodPressureNHDBRepository.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

platform::db::Predicate bloodPressureUploadPredicate(int64_t tomorrowTime, bool historic) {
  using platform::Value;
  using platform::db::field;
  // With updatedTimestamp 500, a syncTimestamp of 400 matches and 500 does not. A syncTimestamp of
  // -1 would pass this first test, so the second one excludes it.
  return field("updatedTimestamp") > field("syncTimestamp") &&
         field("syncTimestamp") >= Value(int64_t{0}) &&
         field("measurementLocalDate") <= Value(tomorrowTime) &&
         field("isHistoricData") == Value(historic) &&
         field("isHealthAppHistoricData") != Value(true);
}

platform::Result<std::any> bloodPressureResults(const std::shared_ptr<DBProvider>& provider,
                                                const platform::db::Predicate& predicate) {
  // A failure, not an empty result, lets callers tell a missing database from nothing to upload.
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  // std::any_cast must name the exact type filter() returns.
  return std::any(provider->database()->objects<BloodPressure>().filter(predicate));
}

// The bound is computed once here, not per fetch, so it does not move at midnight.
BloodPressureNHDBRepository::BloodPressureNHDBRepository(std::shared_ptr<DBProvider> provider)
    : BloodPressureNHDBRepository(std::move(provider), BloodPressure::tomorrowBound()) {}

BloodPressureNHDBRepository::BloodPressureNHDBRepository(std::shared_ptr<DBProvider> provider,
                                                         int64_t tomorrow)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = tomorrow;
}

platform::db::Predicate BloodPressureNHDBRepository::predicate() const {
  return bloodPressureUploadPredicate(tomorrowTime, false);
}

// The argument is ignored: it neither limits nor shifts the selection.
platform::Result<std::any> BloodPressureNHDBRepository::fetchUnsyncedData(int64_t) const {
  return bloodPressureResults(provider, predicate());
}

}  // namespace vantaline
