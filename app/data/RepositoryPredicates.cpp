#include "data/RepositoryPredicates.h"

namespace vantaline {

using platform::Value;
using platform::db::field;

platform::db::Predicate unsyncedRecordsPredicate(int64_t timestamp) {
  return field("updatedTimestamp") > Value(timestamp) &&
         (field("syncTimestamp") < Value(timestamp) || field("syncTimestamp") == Value(int64_t{0}));
}

namespace {

// The records an earlier upload run held back because they were measured after its bound (the
// start of the day after the run), and that have not gone up since: changed no later than `since`
// (that run stored its time after their change), not uploaded since that change, and dated after
// their change. A held-back record is always dated after its change, as the bound lay after the
// run and the run after the change; a record measured before it was stored never met a bound, so
// one the last-sync time passed for another reason (the cloud switched on, say) stays behind as
// before.
platform::db::Predicate heldBackRecordsPredicate(int64_t since, const std::string& dateField) {
  return field("updatedTimestamp") <= Value(since) &&
         (field("syncTimestamp") == Value(int64_t{0}) ||
          field("syncTimestamp") < field("updatedTimestamp")) &&
         field(dateField) > field("updatedTimestamp");
}

}  // namespace

platform::db::Predicate unsyncedRecordsPredicate(int64_t since, int64_t measuredFrom) {
  return unsyncedMeasuredRecordsPredicate(since, "measurementLocalDate", measuredFrom);
}

platform::db::Predicate unsyncedMeasuredRecordsPredicate(int64_t since,
                                                         const std::string& dateField,
                                                         int64_t measuredUpTo) {
  return (unsyncedRecordsPredicate(since) || heldBackRecordsPredicate(since, dateField)) &&
         field(dateField) <= Value(measuredUpTo);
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

platform::db::Predicate decimalPrefixPredicate(const std::string& name, int64_t prefix) {
  platform::db::Predicate ranges = field(name) == Value(prefix);
  if (prefix == 0)
    return ranges;
  const bool negative = prefix < 0;
  __int128 low = negative ? -static_cast<__int128>(prefix) : prefix;
  __int128 width = 1;
  const __int128 limit = static_cast<__int128>(INT64_MAX);
  for (int digits = 1; digits <= 19; ++digits) {
    low *= 10;
    width *= 10;
    if (low > limit + (negative ? 1 : 0))
      break;
    __int128 high = low + width - 1;
    if (high > limit + (negative ? 1 : 0))
      high = limit + (negative ? 1 : 0);
    const int64_t from = static_cast<int64_t>(negative ? -high : low);
    const int64_t to = static_cast<int64_t>(negative ? -low : high);
    ranges = ranges || (field(name) >= Value(from) && field(name) <= Value(to));
  }
  return ranges;
}

}  // namespace vantaline
