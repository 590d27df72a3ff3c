/*
 * Builds the query conditions and date bounds that the repository template in the header takes
 * through its Selection parameter. The reading selections share ReadingBound and the series has
 * its own bound, because T has to be counted the way the compared date field is.
 */
#include "vitals/bloodpressure/BloodPressureUploadRepositories.h"

#include "base/StartOfTomorrow.h"

namespace vantaline::bpupload {

using platform::Value;
using platform::db::field;

int64_t ReadingBound::bound() {
  return BloodPressure::tomorrowBound();
}

int64_t TomorrowBound::bound() {
  return startOfTomorrowMilliseconds();
}

template <bool historic>
platform::db::Predicate UploadSelection<historic>::predicate(int64_t tomorrowTime) {
  // The strict > leaves out a reading whose two timestamps are equal: updated 500 and synced 500
  // stays behind, updated 501 and synced 500 passes.
  return field("updatedTimestamp") > field("syncTimestamp") &&
         field("syncTimestamp") >= Value(int64_t{0}) &&
         field("measurementLocalDate") <= Value(tomorrowTime) &&
         field("isHistoricData") == Value(historic) &&
         field("isHealthAppHistoricData") != Value(true);
}
// The body of predicate is in this source file, so both versions are instantiated here for other
// files to link to.
template struct UploadSelection<false>;
template struct UploadSelection<true>;

platform::db::Predicate HealthAppHistoricSelection::predicate(int64_t tomorrowTime) {
  return field("updatedTimestamp") > field("syncTimestamp") &&
         field("syncTimestamp") >= Value(int64_t{0}) &&
         field("isHealthAppHistoricData") == Value(true) &&
         field("measurementLocalDate") <= Value(tomorrowTime);
}

platform::db::Predicate HealthAppPendingSelection::predicate(int64_t tomorrowTime) {
  return healthAppPendingPredicate(tomorrowTime);
}

platform::db::Predicate SeriesSelection::predicate(int64_t tomorrowTime) {
  return field("date") <= Value(tomorrowTime);
}

}  // namespace vantaline::bpupload
