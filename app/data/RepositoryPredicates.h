// The pending-record predicates of the repositories. Their text (description()) is fixed:
//   unsyncedRecordsPredicate(S):
//     "updatedTimestamp > S AND (syncTimestamp < S OR syncTimestamp == 0)"
//   unsyncedMeasuredRecordsPredicate(S, D, T): "((<the above>) OR (updatedTimestamp <= S AND
//     (syncTimestamp == 0 OR syncTimestamp < updatedTimestamp) AND D > updatedTimestamp)) AND
//     D <= T", D the field of the record's measured (local) time
//   unsyncedRecordsPredicate(S, T): the same with D measurementLocalDate
//   historicUnsyncedRecordsPredicate(S, T, H): the above "AND isHistoricData == H"
//   healthAppPendingPredicate(T): "isHealthAppSynced != true AND errorCode == 0 AND
//     measurementLocalDate <= T AND isHistoricData != true AND errorCodeNightMode == 0"
// The database runs them with every number as a bound value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/Predicate.h"

namespace vantaline {

platform::db::Predicate unsyncedRecordsPredicate(int64_t timestamp);
// The records waiting for upload that were measured no later than `measuredUpTo` (an upload's
// bound, the start of tomorrow): changed after the last sync `since` and not synchronised since,
// or held back by an earlier run's bound because they were dated ahead (a device clock running
// fast) and not uploaded since their change. The second kind would otherwise wait for ever: the
// run that held them back stored its time, which passed their change. A record taken from the
// cloud or uploaded has syncTimestamp at or after its change and is never one of them.
platform::db::Predicate unsyncedMeasuredRecordsPredicate(int64_t since,
                                                         const std::string& dateField,
                                                         int64_t measuredUpTo);
platform::db::Predicate unsyncedRecordsPredicate(int64_t since, int64_t measuredFrom);
platform::db::Predicate historicUnsyncedRecordsPredicate(int64_t since,
                                                         int64_t tomorrowTime,
                                                         bool historic);
platform::db::Predicate healthAppPendingPredicate(int64_t tomorrowTime);
// The records whose integer field, written in decimal, begins with the digits of `prefix`
// (equal, or with further digits): one range per number of further digits that fits 64 bits.
platform::db::Predicate decimalPrefixPredicate(const std::string& field, int64_t prefix);

}  // namespace vantaline
