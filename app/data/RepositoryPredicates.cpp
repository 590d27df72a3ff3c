#include "data/RepositoryPredicates.h"

namespace vantaline {

using platform::Value;
using platform::db::field;

platform::db::Predicate unsyncedRecordsPredicate(int64_t timestamp) {
  return field("updatedTimestamp") > Value(timestamp) &&
         (field("syncTimestamp") < Value(timestamp) || field("syncTimestamp") == Value(int64_t{0}));
}

platform::db::Predicate unsyncedRecordsPredicate(int64_t since, int64_t measuredFrom) {
  return unsyncedRecordsPredicate(since) && field("measurementLocalDate") <= Value(measuredFrom);
}

platform::db::Predicate historicUnsyncedRecordsPredicate(int64_t since,
                                                         int64_t tomorrowTime,
                                                         bool historic) {
  return unsyncedRecordsPredicate(since, tomorrowTime) &&
         field("isHistoricData") == Value(historic);
}

platform::db::Predicate healthAppPendingPredicate(int64_t tomorrowTime) {
  return field("isHealthAppSynced") != Value(true) && field("errorCode") == Value(int64_t{0}) &&
         field("measurementLocalDate") <= Value(tomorrowTime) &&
         field("isHistoricData") != Value(true) && field("errorCodeNightMode") == Value(int64_t{0});
}

}  // namespace vantaline
