// The pending-record predicates of the repositories. Their text (description()) is fixed:
//   unsyncedRecordsPredicate(S):
//     "updatedTimestamp > S AND (syncTimestamp < S OR syncTimestamp == 0)"
//   unsyncedRecordsPredicate(S, T): the above "AND measurementLocalDate <= T"
//   historicUnsyncedRecordsPredicate(S, T, H): the above "AND isHistoricData == H"
//   dueUnsentRecordsPredicate(S, T): "updatedTimestamp <= S AND (syncTimestamp == 0 OR
//     syncTimestamp < updatedTimestamp) AND measurementLocalDate <= T"
//   healthAppPendingPredicate(T): "isHealthAppSynced != true AND errorCode == 0 AND
//     measurementLocalDate <= T AND isHistoricData != true AND errorCodeNightMode == 0"
// The database runs them with every number as a bound value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/Predicate.h"

namespace vantaline {

platform::db::Predicate unsyncedRecordsPredicate(int64_t timestamp);
platform::db::Predicate unsyncedRecordsPredicate(int64_t since, int64_t measuredFrom);
// The records an upload run left behind because they were measured after its bound, and whose
// time has come: changed no later than `since` (the run stored its time after their change), not
// uploaded since that change (syncTimestamp 0 or older than updatedTimestamp), measured no later
// than `measuredUpTo`. unsyncedRecordsPredicate(S, T) no longer finds them once S passed them.
platform::db::Predicate dueUnsentRecordsPredicate(int64_t since, int64_t measuredUpTo);
platform::db::Predicate historicUnsyncedRecordsPredicate(int64_t since,
                                                         int64_t tomorrowTime,
                                                         bool historic);
platform::db::Predicate healthAppPendingPredicate(int64_t tomorrowTime);
// The records whose integer field, written in decimal, begins with the digits of `prefix`
// (equal, or with further digits): one range per number of further digits that fits 64 bits.
platform::db::Predicate decimalPrefixPredicate(const std::string& field, int64_t prefix);

}  // namespace vantaline
